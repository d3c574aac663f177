#pragma once
// An independent state machine of a controller; later layers write over earlier ones.
#include <string>
#include <vector>

#include "platform/animation/AnimatorState.h"

namespace animation {

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    // Index of the state named `name` (short, or "Layer.State"), or -1.
    int FindState(const std::string& name) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == name || this->name + "." + states[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace animation
