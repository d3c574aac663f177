/*
 * Keeps one shared input state for the whole program and answers the queries from it. The host
 * passes a Frame to SetFrame, which works out the mouse button edges against the previous frame
 * and then stores it; the key, touch and text queries read the stored frame as given. Screen size,
 * dpi and the keyboard and touch flags sit beside the frame and last until they are set again or
 * the state is reset.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace engine {

namespace {
struct State {
    Input::Frame frame;
    bool previousButtons[3] = {false, false, false};
    bool buttonsDown[3] = {false, false, false};
    bool buttonsUp[3] = {false, false, false};
    Vector2 screen{1280, 960};
    float dpi = 96.0f;
    bool touchInUse = false;
    bool keyboardPresent = true;
    bool onScreenKeyboardRequested = false;
    std::optional<Rect> textInputRect;
};
// The state is built on first use, and that first call also registers the hook, once, that puts
// the defaults back.
State& S() {
    static State s;
    static bool hooked = (World::AddResetHook([] { S() = State{}; }), true);
    (void)hooked;
    return s;
}
bool Has(const std::vector<KeyCode>& keys, KeyCode k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}
}  // namespace

const std::vector<Touch>& Input::touches() {
    return S().frame.touches;
}
int Input::touchCount() {
    return static_cast<int>(S().frame.touches.size());
}
// An index outside 0 to touchCount() - 1 throws std::out_of_range instead of answering an empty
// touch.
Touch Input::GetTouch(int index) {
    const auto& t = S().frame.touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are " +
                                std::to_string(t.size()) + " touches this frame");
    }
    return t[static_cast<size_t>(index)];
}
Vector2 Input::mousePosition() {
    return S().frame.mousePosition;
}
bool Input::GetMouseButton(int b) {
    // The range test comes first, so a button number outside 0 to 2 answers false and the array is
    // not read.
    return b >= 0 && b < 3 && S().frame.mouseButtons[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().buttonsDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && S().buttonsUp[b];
}
bool Input::GetKeyDown(KeyCode key) {
    return Has(S().frame.keysDown, key);
}
bool Input::GetKey(KeyCode key) {
    // A key that went down this frame counts as held even if the host lists it in keysDown alone.
    return Has(S().frame.keysHeld, key) || Has(S().frame.keysDown, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Has(S().frame.keysUp, key);
}
Vector2 Input::mouseScrollDelta() {
    return S().frame.mouseScrollDelta;
}
Vector3 Input::acceleration() {
    return S().frame.acceleration;
}
const std::string& Input::inputString() {
    return S().frame.text;
}
const std::string& Input::compositionString() {
    return S().frame.composition;
}
const std::vector<std::string>& Input::droppedFiles() {
    return S().frame.droppedFiles;
}
Vector2 Input::dropPosition() {
    return S().frame.dropPosition;
}
Vector2 Input::screenSize() {
    return S().screen;
}

// Call it once per frame: a second call with the same buttons would clear the down and up edges
// before game code sees them.
void Input::SetFrame(Frame frame) {
    State& s = S();
    for (int i = 0; i < 3; ++i) {
        // Over frames with the button up, down, down, up, buttonsDown is true in the second and
        // buttonsUp in the fourth. The previous value must be replaced after both comparisons.
        s.buttonsDown[i] = frame.mouseButtons[i] && !s.previousButtons[i];
        s.buttonsUp[i] = !frame.mouseButtons[i] && s.previousButtons[i];
        s.previousButtons[i] = frame.mouseButtons[i];
    }
    s.frame = std::move(frame);
}

void Input::SetScreenSize(Vector2 size) {
    S().screen = size;
}
float Input::screenDpi() {
    return S().dpi;
}
void Input::SetScreenDpi(float dpi) {
    // Zero or a negative value leaves the last known dpi in place.
    if (dpi > 0)
        S().dpi = dpi;
}
bool Input::touchInUse() {
    return S().touchInUse;
}
bool Input::keyboardPresent() {
    return S().keyboardPresent;
}
bool Input::onScreenKeyboardRequested() {
    return S().onScreenKeyboardRequested;
}
bool Input::onScreenKeyboardWanted() {
    const State& s = S();
    return s.onScreenKeyboardRequested || s.touchInUse || !s.keyboardPresent;
}
std::optional<Rect> Input::textInputRect() {
    return S().textInputRect;
}
void Input::SetTextInputRect(std::optional<Rect> rect) {
    S().textInputRect = rect;
}
void Input::SetTouchInUse(bool value) {
    S().touchInUse = value;
}
void Input::SetKeyboardPresent(bool value) {
    S().keyboardPresent = value;
}
void Input::SetOnScreenKeyboardRequested(bool value) {
    S().onScreenKeyboardRequested = value;
}
void Input::Reset() {
    // This also forgets the previous buttons, so one still held counts as newly pressed in the
    // next frame.
    S() = State{};
}

}  // namespace engine
