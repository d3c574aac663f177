/*
 * Keeps one entry per finger between frames. Press, Move and Release only change the entry, so
 * several moves within a frame merge into the last position; TakeFrame turns entries into touches
 * and drops a finger once its end is reported.
 */
#include "platform/window/TouchTracker.h"

namespace window {

void TouchTracker::Press(int fingerId, engine::Vector2 position) {
    auto it = mFingers.find(fingerId);
    // A finger already down just moves, without a second Began.
    if (it != mFingers.end() && !it->second.released) {
        it->second.position = position;
        return;
    }
    // A new press of a finger whose release has not been reported yet replaces it.
    Finger f;
    f.position = f.reported = position;
    mFingers[fingerId] = f;
}

void TouchTracker::Move(int fingerId, engine::Vector2 position) {
    auto it = mFingers.find(fingerId);
    if (it != mFingers.end() && !it->second.released)
        it->second.position = position;
}

void TouchTracker::Release(int fingerId, engine::Vector2 position) {
    auto it = mFingers.find(fingerId);
    if (it == mFingers.end())
        return;
    it->second.position = position;
    it->second.released = true;
}

void TouchTracker::CancelAll() {
    for (auto& [id, f] : mFingers) {
        f.released = true;
        f.canceled = true;
    }
}

// A released finger counts as up even while its end is still unreported.
bool TouchTracker::IsDown(int fingerId) const {
    auto it = mFingers.find(fingerId);
    return it != mFingers.end() && !it->second.released;
}

// Pressed at (10, 10) and released at (20, 10) within one frame, a finger gives Began at (20, 10)
// with no delta, then Ended in the next frame. Checking `fresh` before `released` makes that
// order.
std::vector<engine::Touch> TouchTracker::TakeFrame() {
    std::vector<engine::Touch> out;
    for (auto it = mFingers.begin(); it != mFingers.end();) {
        Finger& f = it->second;
        engine::Touch t;
        t.fingerId = it->first;
        t.position = f.position;
        t.deltaPosition = f.position - f.reported;
        if (f.fresh) {
            t.phase = engine::TouchPhase::Began;
            t.deltaPosition = {};
            f.fresh = false;
        } else if (f.released) {
            t.phase = f.canceled ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended;
        } else {
            t.phase = t.deltaPosition == engine::Vector2{} ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved;
        }
        f.reported = f.position;
        out.push_back(t);
        const bool finished = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        it = finished ? mFingers.erase(it) : std::next(it);
    }
    return out;
}

}  // namespace window
