#pragma once
// Frames of fingers as a touch screen host reports them: a finger new in a frame begins, a known one moves (or
// rests), a lifted one ends; deltas are the travel since the last frame.
#include <map>
#include <vector>

#include "platform/engine/Input.h"

class FingerFrames {
public:
    // The next frame: fingers (id -> screen point) that are down, and the ids of those that lift.
    engine::Input::Frame Next(const std::map<int, engine::Vector2>& at, const std::vector<int>& lift = {}) {
        engine::Input::Frame frame;
        for (int id : lift) {
            frame.touches.push_back({id, mDown.at(id), {}, engine::TouchPhase::Ended});
            mDown.erase(id);
        }
        for (const auto& [id, point] : at) {
            engine::Touch t{id, point, {}, engine::TouchPhase::Began};
            if (auto it = mDown.find(id); it != mDown.end()) {
                t.deltaPosition = point - it->second;
                t.phase =
                    t.deltaPosition == engine::Vector2{} ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved;
            }
            mDown[id] = point;
            frame.touches.push_back(t);
        }
        return frame;
    }

private:
    std::map<int, engine::Vector2> mDown;
};
