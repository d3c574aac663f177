#pragma once
// A state of a layer: the clip it plays (none: it holds still for one second of normalised time), its
// playback speed, the behaviours told about it, and its transitions.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorStateTransition.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace animation {

struct AnimatorState {
    std::string name;
    ClipPtr clip;
    float speed = 1.0f;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    std::vector<AnimatorStateTransition> transitions;

    float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

}  // namespace animation
