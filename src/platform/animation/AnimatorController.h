#pragma once
// Parameters and layers of state machines that animators run. Built once (see ControllerBuilder) and shared.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorControllerLayer.h"
#include "platform/animation/AnimatorControllerParameter.h"

namespace animation {

struct AnimatorController {
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    int FindParameter(const std::string& parameterName) const {
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name == parameterName)
                return static_cast<int>(i);
        }
        return -1;
    }
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace animation
