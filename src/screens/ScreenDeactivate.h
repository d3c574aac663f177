#pragma once
// Attached to the out-state of a screen's transition animator: when the state is left (the out-animation has
// ended) it deactivates the screen on the animator's own object.
#include "platform/animation/StateMachineBehaviour.h"

class ScreenDeactivate : public animation::StateMachineBehaviour {
public:
    void OnStateExit(animation::Animator& animator, const animation::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
