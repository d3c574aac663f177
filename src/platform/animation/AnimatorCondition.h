#pragma once
// One test of a transition on a parameter: If / IfNot for bools and triggers, comparisons for numbers.
#include <string>

namespace animation {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

}  // namespace animation
