#pragma once
// Attached to the in-state of a screen's transition animator: when the state is left (the in-animation has
// ended) it activates the screen on the animator's own object.
#include "platform/animation/StateMachineBehaviour.h"

class ScreenActivate : public animation::StateMachineBehaviour {
public:
    void OnStateExit(animation::Animator& animator, const animation::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
