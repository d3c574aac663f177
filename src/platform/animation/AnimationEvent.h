#pragma once
// A named call at a time of a clip ("playSFX" at each panel of a page animation), with optional arguments.
#include <string>

namespace animation {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

}  // namespace animation
