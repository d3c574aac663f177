/*
 * Looks up the engine's touches by finger and turns successive acceleration readings into
 * differences; IsEnabled affects only GetTouches, not the finger lookups.
 */
#include "editing/InputHelper.h"

std::vector<engine::Touch> InputHelper::GetTouches() {
    return IsEnabled ? engine::Input::touches() : std::vector<engine::Touch>{};
}

bool InputHelper::TouchExist(int aFingerId) {
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId == aFingerId)
            return true;
    }
    return false;
}

// Call TouchExist first where finger 0 matters, as the fallback looks like its touch.
engine::Touch InputHelper::FindTouch(int aFingerId) {
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId == aFingerId)
            return t;
    }
    return engine::Touch{};  // all zero: finger 0 at the origin, phase Began
}

engine::Vector3 InputHelper::GetAccelerationDelta() {
    const engine::Vector3 current = engine::Input::acceleration();
    // Readings of 3 and then 5 on an axis give 3 - 5 = -2.
    const engine::Vector3 delta =
        sPreviousAcceleration == engine::Vector3{} ? engine::Vector3{} : sPreviousAcceleration - current;
    sPreviousAcceleration = current;
    return delta;
}
