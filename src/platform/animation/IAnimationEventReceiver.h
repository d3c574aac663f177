#pragma once
// Implemented by components that take animation events by name. The animator offers each event to every
// receiver on its own object; a receiver returns true when the name is one of its methods.
#include "platform/animation/AnimationEvent.h"

namespace animation {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace animation
