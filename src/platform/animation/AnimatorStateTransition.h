#pragma once
// A way out of a state (or out of any state): taken at once when all conditions hold and, with an exit time,
// once the state's normalised time has reached it. Triggers that a taken transition tests are consumed.
#include <vector>

#include "platform/animation/AnimatorCondition.h"

namespace animation {

struct AnimatorStateTransition {
    int destinationState = -1;  // index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    // From "any state": whether it may lead into the state the layer is already in.
    bool canTransitionToSelf = false;
};

}  // namespace animation
