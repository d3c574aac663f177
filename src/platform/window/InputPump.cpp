/*
 * Gathers SDL events into member state and hands that state over once per frame. Handle files
 * events as they arrive, and TakeFrame reads the result out, emptying what belongs to a single
 * frame (wheel, key transitions, typed text, drops) and keeping what lasts (held keys, pointer
 * position, composition). Mouse and touch screen feed the same touch tracker, so FingerFor has to
 * find numbers not in use there. Positions are converted on arrival with the sizes last given to
 * SetSizes, so a resize must reach it before the events that follow.
 */
#include "platform/window/InputPump.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {
// SDL numbers the middle button 2 and the right one 3, while the frame's button array has right at
// 1 and middle at 2. Handle ignores buttons that give -1, so the result can index the
// three-element arrays.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
// The mirrored finger starts only once the mouse is this far from the press point, so the two fingers never
// begin on the same spot (a pinch of zero length).
constexpr float kMirrorStart = 4.0f;
}  // namespace

// Positions already stored are not rescaled; only later conversions use the new sizes.
void InputPump::SetSizes(engine::Vector2 screenPixels, engine::Vector2 windowPoints) {
    mScreen = screenPixels;
    mWindow = windowPoints;
}

// Scales first, then flips y against the screen height. With a 2560x1920 screen and a 1280x960
// window, (100, 50) becomes (200, 1820). A window size of zero falls back to a scale of 1 instead
// of dividing by zero.
engine::Vector2 InputPump::ToScreen(float x, float y) const {
    const float sx = mWindow.x > 0 ? mScreen.x / mWindow.x : 1.0f;
    const float sy = mWindow.y > 0 ? mScreen.y / mWindow.y : 1.0f;
    return {x * sx, mScreen.y - y * sy};
}

// The corner comes from yMax because the rect's upper edge is its origin once y points down. With
// a 1920 pixel high screen and a 960 point high window, y = 100 and height = 40 give a top of
// (1920 - 140) / 2 = 890 and a height of 20.
SDL_Rect InputPump::ToWindow(const engine::Rect& r) const {
    const float sx = mScreen.x > 0 ? mWindow.x / mScreen.x : 1.0f;
    const float sy = mScreen.y > 0 ? mWindow.y / mScreen.y : 1.0f;
    return {static_cast<int>(std::lround(r.x * sx)), static_cast<int>(std::lround((mScreen.y - r.yMax()) * sy)),
            static_cast<int>(std::lround(r.width * sx)), static_cast<int>(std::lround(r.height * sy))};
}

// Several SDL keys may share one engine key, as Return and keypad Enter do. Keys not listed give
// None, which Handle drops, so a key the engine should see needs a case here.
engine::KeyCode InputPump::MapKey(SDL_Keycode key) {
    using engine::KeyCode;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_y:
            return KeyCode::Y;
        case SDLK_z:
            return KeyCode::Z;
        default:
            return KeyCode::None;
    }
}

// Keeps one small number per SDL finger from its first event until Handle erases it on release.
int InputPump::FingerFor(SDL_FingerID id) {
    if (auto it = mFingerIds.find(id); it != mFingerIds.end())
        return it->second;
    for (int candidate = 0;; ++candidate) {
        // Both checks matter: the tracker knows the mouse's fingers, which have no SDL id, and the
        // map knows the real ones. With the mouse button held as 0 and a finger on 1, the next
        // finger gets 2.
        const bool used =
            mTouches.IsDown(candidate) ||
            std::any_of(mFingerIds.begin(), mFingerIds.end(), [&](const auto& kv) { return kv.second == candidate; });
        if (!used) {
            mFingerIds[id] = candidate;
            return candidate;
        }
    }
}

// Runs after each change of mouse position, left button or Ctrl, and starts, moves or ends the
// second finger to match.
void InputPump::UpdateMirror(bool ctrl) {
    const bool want = ctrl && mLeftDown && (mMouse - mPressPoint).magnitude() >= kMirrorStart;
    // Point reflection through the press point: pressed at (100, 100) with the mouse at (110,
    // 105), the second finger is at (90, 95).
    const engine::Vector2 mirrored = mPressPoint * 2.0f - mMouse;
    if (want && !mMirroring) {
        mTouches.Press(kMirrorFinger, mirrored);
        mMirroring = true;
    } else if (want) {
        // The distance limit applies only to starting. Once mirroring, a mouse that comes back
        // within it leaves the second finger down at its last place, until Ctrl or the button is
        // let go.
        mTouches.Move(kMirrorFinger, mirrored);
    } else if (mMirroring && (!ctrl || !mLeftDown)) {
        mTouches.Release(kMirrorFinger, mirrored);
        mMirroring = false;
    }
}

engine::Vector2 InputPump::PointerNow(uint32_t windowId) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int gx = 0, gy = 0, wx = 0, wy = 0;
    if (!window)
        return mMouse;
    // Uses the desktop-wide pointer minus the window's corner, which gives window coordinates
    // without needing a motion event.
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    return ToScreen(float(gx - wx), float(gy - wy));
}

bool InputPump::Handle(const SDL_Event& e) {
    // The modifier state also catches a Ctrl whose key event did not come through here, for
    // instance one pressed before the window had the focus.
    const bool ctrl = mCtrl || (SDL_GetModState() & KMOD_CTRL) != 0;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return true;  // real touches arrive as finger events
            mMouse = ToScreen(float(e.motion.x), float(e.motion.y));
            if (mLeftDown)
                mTouches.Move(kMouseFinger, mMouse);
            UpdateMirror(ctrl);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events; taking them here would press a second
            // finger for the same touch.
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return true;
            const int b = ButtonIndex(e.button.button);
            if (b < 0)
                return true;
            mMouse = ToScreen(float(e.button.x), float(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                mButtons[b] = true;
                mPressedThisFrame[b] = true;
                // A second press within the frame cancels the waiting release, so the button stays
                // held.
                mReleasePending[b] = false;
            } else if (mPressedThisFrame[b]) {
                // Clearing the button now would hide a quick click from the frame; TakeFrame
                // reports it held and clears it afterwards.
                mReleasePending[b] = true;
            } else {
                mButtons[b] = false;
            }
            if (b == 0) {
                if (down) {
                    mLeftDown = true;
                    mPressPoint = mMouse;
                    mTouches.Press(kMouseFinger, mMouse);
                } else {
                    mLeftDown = false;
                    mTouches.Release(kMouseFinger, mMouse);
                }
                // Needs the updated mLeftDown and mPressPoint: letting the button go also lifts
                // the mirrored finger.
                UpdateMirror(ctrl);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return true;
            // SDL negates the wheel values under flipped ("natural") scrolling; this turns them
            // back.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            mWheel += engine::Vector2{e.wheel.preciseX, e.wheel.preciseY} * flip;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates run from 0 to 1 with y down, so they scale by the screen and not
            // the window: y = 0.25 on a 960 pixel high screen is 720.
            const engine::Vector2 p{e.tfinger.x * mScreen.x, (1.0f - e.tfinger.y) * mScreen.y};
            const int id = FingerFor(e.tfinger.fingerId);
            mFingerSeen = true;
            if (e.type == SDL_FINGERDOWN) {
                mTouches.Press(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                mTouches.Move(id, p);
            } else {
                mTouches.Release(id, p);
                // Frees the number for a later finger, and must follow the release that still uses
                // it.
                mFingerIds.erase(e.tfinger.fingerId);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            mKeySeen = true;
            // Ctrl is a key of its own (Ctrl+Z) and, with the left button down, the mirrored finger.
            if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) {
                mCtrl = e.type == SDL_KEYDOWN;
                UpdateMirror(mCtrl);
            }
            const engine::KeyCode k = MapKey(e.key.keysym.sym);
            if (k == engine::KeyCode::None)
                return true;
            if (e.type == SDL_KEYDOWN) {
                // Auto-repeat is dropped, so keysDown holds real presses only.
                if (e.key.repeat)
                    return true;
                mDown.push_back(k);
                mHeld.insert(k);
            } else {
                mUp.push_back(k);
                mHeld.erase(k);
            }
            return true;
        }
        case SDL_DROPBEGIN:
            mDropping = true;
            mDropGroup.clear();
            return true;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            if (e.type == SDL_DROPFILE && e.drop.file)
                mDropGroup.emplace_back(e.drop.file);
            // SDL 2 leaves the dropped string to the receiver to free; the path has been copied by
            // now. Dropped text is freed too but not collected.
            SDL_free(e.drop.file);
            mDropPoint = PointerNow(e.drop.windowID);
            // Inside a group the files wait for SDL_DROPCOMPLETE; a file outside one falls through
            // and is delivered at once as a group of its own.
            if (mDropping)
                return true;
            [[fallthrough]];
        case SDL_DROPCOMPLETE:
            mDropping = false;
            mDropped.insert(mDropped.end(), mDropGroup.begin(), mDropGroup.end());
            mDropGroup.clear();
            return true;
        case SDL_TEXTINPUT:
            // Typed text adds up over the frame, and committing it ends the composition it came
            // from.
            mText += e.text.text;
            mComposition.clear();
            return true;
        case SDL_TEXTEDITING:
            mComposition = e.edit.text;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has the focus may not arrive here, so
                // everything held is let go now. Held keys vanish without an entry in keysUp.
                mTouches.CancelAll();
                mLeftDown = mMirroring = mCtrl = false;
                mFingerIds.clear();
                for (bool& b : mButtons)
                    b = false;
                mHeld.clear();
            }
            // Reported as not handled even after the reset, so the caller can still act on window
            // events.
            return false;
        default:
            return false;
    }
}

engine::Input::Frame InputPump::TakeFrame() {
    engine::Input::Frame f;
    f.touches = mTouches.TakeFrame();
    f.mousePosition = mMouse;
    f.mouseScrollDelta = mWheel;
    mWheel = {};
    for (int b = 0; b < 3; ++b) {
        // Copied before the waiting release is applied, which is what lets a click within one
        // frame show as held exactly once.
        f.mouseButtons[b] = mButtons[b];
        if (mReleasePending[b])
            mButtons[b] = false;
        mReleasePending[b] = false;
        mPressedThisFrame[b] = false;
    }
    f.keysDown = std::move(mDown);
    f.keysUp = std::move(mUp);
    // Copied, since held keys carry on into the next frame. A key tapped within one frame is in
    // keysDown and keysUp but not here.
    f.keysHeld.assign(mHeld.begin(), mHeld.end());
    f.text = std::move(mText);
    // Copied and not moved: the composition stays until SDL sends a new one or the text is
    // committed.
    f.composition = mComposition;
    f.droppedFiles = std::move(mDropped);
    f.dropPosition = mDropPoint;
    // A moved-from container has no guaranteed content, so each is cleared before it collects
    // again.
    mDropped.clear();
    mDown.clear();
    mUp.clear();
    mText.clear();
    return f;
}

}  // namespace window
