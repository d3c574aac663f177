#pragma once
// Turns pointer presses, moves and releases (which may come several per frame) into the engine's per-frame
// touch list: a press shows as Began, then Moved or Stationary, then Ended; a tap that starts and ends
// within one frame still shows Began in that frame and Ended in the next.
#include <map>
#include <vector>

#include "platform/engine/Input.h"

namespace window {

class TouchTracker {
public:
    // `fingerId` is the engine's id for the finger; positions are screen pixels, origin bottom-left.
    void Press(int fingerId, engine::Vector2 position);
    void Move(int fingerId, engine::Vector2 position);
    void Release(int fingerId, engine::Vector2 position);
    // Ends every finger as Canceled (focus lost).
    void CancelAll();
    bool IsDown(int fingerId) const;
    // The touches of the frame that is about to run; call once per frame.
    std::vector<engine::Touch> TakeFrame();

private:
    struct Finger {
        engine::Vector2 position;
        engine::Vector2 reported;  // position in the last frame
        bool fresh = true;         // Began not reported yet
        bool released = false;
        bool canceled = false;
    };
    std::map<int, Finger> mFingers;
};

}  // namespace window
