#pragma once
// Static touch queries of the toolkit, switched off by default: the screens read the engine's touches directly.
// `TouchCreator` builds synthetic touch values field by field, for tools and tests.
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Vector3.h"

class InputHelper {
public:
    static inline bool IsEnabled = false;

    // The engine's touches while enabled, none otherwise.
    static std::vector<engine::Touch> GetTouches();
    static bool TouchExist(int aFingerId);
    // The touch of that finger, or an all-zero touch when there is none.
    static engine::Touch FindTouch(int aFingerId);
    // The previous acceleration reading minus the current one (zero while the previous one is zero); keeps the
    // current reading for the next call.
    static engine::Vector3 GetAccelerationDelta();

    class TouchCreator {
    public:
        int fingerId() const { return mTouch.fingerId; }
        void SetFingerId(int v) { mTouch.fingerId = v; }
        engine::Vector2 position() const { return mTouch.position; }
        void SetPosition(engine::Vector2 v) { mTouch.position = v; }
        engine::Vector2 deltaPosition() const { return mTouch.deltaPosition; }
        void SetDeltaPosition(engine::Vector2 v) { mTouch.deltaPosition = v; }
        engine::TouchPhase phase() const { return mTouch.phase; }
        void SetPhase(engine::TouchPhase v) { mTouch.phase = v; }
        // A copy of the touch as set so far.
        engine::Touch Create() const { return mTouch; }

    private:
        engine::Touch mTouch;
    };

private:
    static inline engine::Vector3 sPreviousAcceleration;
};
