#pragma once
// The input state of the current frame, fed by the host (window, headless or script) before each frame.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    Return,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Tab,
    Space,
    Home,
    End,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftAlt,
    RightAlt,
    LeftControl,
    RightControl,
    Y,
    Z
};

class Input {
public:
    static const std::vector<Touch>& touches();
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Mouse wheel travel this frame in notches: y > 0 away from the user, x > 0 to the right.
    static Vector2 mouseScrollDelta();
    // The device's acceleration in g (zero on machines without a sensor).
    static Vector3 acceleration();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Text typed this frame (UTF-8), and the text being composed by an input method.
    static const std::string& inputString();
    static const std::string& compositionString();
    // Files dropped on the window this frame (absolute paths, in the order given), and where they were dropped.
    static const std::vector<std::string>& droppedFiles();
    static Vector2 dropPosition();
    static Vector2 screenSize();
    // Pixels per inch of the screen the app is shown on (96 until a host knows better).
    static float screenDpi();
    // Whether the user works by touch (a finger was seen, or the device has a touch screen) and whether a physical
    // keyboard is known to be there; the host reports both. Text entry then shows an on-screen keyboard, as it
    // does when the user asked for one.
    static bool touchInUse();
    static bool keyboardPresent();
    static bool onScreenKeyboardRequested();
    static bool onScreenKeyboardWanted();
    // Where text is being typed, in screen pixels (origin bottom-left): the field being edited reports it, and the
    // host places the input method's candidate window there. Empty while nothing is typed into.
    static std::optional<Rect> textInputRect();
    static void SetTextInputRect(std::optional<Rect> rect);

    // Host side: the state for the next frame.
    struct Frame {
        std::vector<Touch> touches;
        Vector2 mousePosition;
        bool mouseButtons[3] = {false, false, false};
        Vector2 mouseScrollDelta;
        Vector3 acceleration;
        std::vector<KeyCode> keysDown;
        std::vector<KeyCode> keysHeld;
        std::vector<KeyCode> keysUp;
        std::string text;
        std::string composition;
        std::vector<std::string> droppedFiles;
        Vector2 dropPosition;
    };
    static void SetFrame(Frame frame);
    static void SetScreenSize(Vector2 size);
    static void SetScreenDpi(float dpi);
    static void SetTouchInUse(bool value);
    static void SetKeyboardPresent(bool value);
    static void SetOnScreenKeyboardRequested(bool value);
    static void Reset();
};

}  // namespace engine
