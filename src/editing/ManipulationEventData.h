#pragma once
// One frame's result of a touch manipulation, relative to the element's state at the start of the phase.
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

struct ManipulationEventData {
    engine::Vector2 PositionDelta;                 // in the parent's local space
    engine::Vector2 RelativeScale = {1.0f, 1.0f};  // factor on the begin scale
    engine::Vector3 RotationDelta;                 // degrees; only z is used
};
