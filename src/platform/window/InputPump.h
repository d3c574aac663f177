#pragma once
// Translates SDL events into the engine's input frames: real multi-touch, the left mouse button as finger 0
// (holding Ctrl adds a second finger mirrored around the press point, for pinching and twisting with a
// mouse), keys (Escape is the device back key), typed text and input-method composition. Positions become
// screen pixels with the origin at the bottom-left. Mouse wheel notches add up over the frame. Files dropped
// on the window together arrive together in one frame, at the point where the pointer let them go.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/window/TouchTracker.h"

namespace window {

class InputPump {
public:
    // The screen size in pixels and the window size in SDL's coordinates (they differ on high-DPI screens).
    void SetSizes(engine::Vector2 screenPixels, engine::Vector2 windowPoints);
    // Takes one event; returns false for events it does not handle.
    bool Handle(const SDL_Event& event);
    // The input of the frame about to run (and starts collecting the next one).
    engine::Input::Frame TakeFrame();
    // A rect in screen pixels (origin bottom-left) in the window's coordinates (origin top-left), as SDL places
    // the input method's candidate window.
    SDL_Rect ToWindow(const engine::Rect& screenPixels) const;

    // Whether a real finger touched the screen, and whether a key of a physical keyboard was pressed, so far.
    bool fingerSeen() const { return mFingerSeen; }
    bool keySeen() const { return mKeySeen; }

    static engine::KeyCode MapKey(SDL_Keycode key);
    static constexpr int kMouseFinger = 0;
    static constexpr int kMirrorFinger = 1;

private:
    engine::Vector2 ToScreen(float x, float y) const;  // window points, y down -> screen pixels, y up
    int FingerFor(SDL_FingerID id);
    void UpdateMirror(bool ctrl);
    // Where the pointer is over the window now (a drag from another program moves no mouse of ours).
    engine::Vector2 PointerNow(uint32_t windowId) const;

    TouchTracker mTouches;
    engine::Vector2 mScreen{1280, 960};
    engine::Vector2 mWindow{1280, 960};
    engine::Vector2 mMouse;
    engine::Vector2 mPressPoint;
    engine::Vector2 mWheel;
    bool mLeftDown = false;
    bool mButtons[3] = {false, false, false};
    bool mPressedThisFrame[3] = {false, false, false};
    bool mReleasePending[3] = {false, false, false};  // down and up within one frame: reported held once
    bool mMirroring = false;
    bool mCtrl = false;
    bool mFingerSeen = false;
    bool mKeySeen = false;
    std::map<SDL_FingerID, int> mFingerIds;
    std::set<engine::KeyCode> mHeld;
    std::vector<engine::KeyCode> mDown, mUp;
    std::string mText, mComposition;
    bool mDropping = false;  // between the start and the end of a drop of several files
    std::vector<std::string> mDropGroup, mDropped;
    engine::Vector2 mDropPoint;
};

}  // namespace window
