#pragma once
// The controller every screen's transition animator uses: triggers "in" and "out"; the screen waits in
// "Hidden" (transparent), fades and grows into view in "In", rests in "Shown", fades away in "Out" and
// returns to "Hidden". The behaviour given for the in-state is told when the in-animation has ended (the
// state is left), the one for the out-state when the out-animation has ended.
#include <memory>
#include <string>

#include "platform/animation/AnimatorController.h"

namespace animation {

struct ScreenTransitionTiming {
    float inDuration = 0.25f;
    float outDuration = 0.2f;
    float startScale = 0.9f;
    // The object that grows during the in-animation, by path from the animator ("" its own object).
    std::string scalePath;
};

class ScreenTransitionController {
public:
    static constexpr const char* kInTrigger = "in";
    static constexpr const char* kOutTrigger = "out";

    static ControllerPtr Create(std::shared_ptr<StateMachineBehaviour> onInState,
                                std::shared_ptr<StateMachineBehaviour> onOutState,
                                const ScreenTransitionTiming& timing = {});
};

}  // namespace animation
