/*
 * Feeds hand-built SDL events to an input pump, takes a frame, and checks what an app would read
 * in it: touches, mouse, keys, text, wheel and dropped files. Handle gathers events and TakeFrame
 * hands over what has gathered, so the place of each TakeFrame call decides which events count as
 * the same frame. Presses, typed text, scrolling and finished drops belong to one frame, while
 * held keys and fingers that are down carry on into the next. Sizes must be set before events with
 * positions, since they scale the points and turn SDL's downward y into an upward one. The touch
 * tracker and the keyboard search are also tested on their own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/InputDevices.h"
#include "platform/window/InputPump.h"
#include "platform/window/TouchTracker.h"

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using window::InputPump;
using window::TouchTracker;

namespace {

SDL_Event MouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    // SDL gives mouse events that it makes out of touches the id SDL_TOUCH_MOUSEID; 0 makes this
    // one come from a real mouse.
    e.button.which = 0;
    return e;
}
SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = 0;
    return e;
}
SDL_Event Key(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}
// SDL finger positions are fractions of the window from 0 to 1, measured from the top left, unlike
// the mouse helpers' whole window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(TouchTrackerTest, PhasesAndDeltasAcrossFrames) {
    TouchTracker t;
    t.Press(0, {10, 10});
    // TakeFrame also moves each finger on to its next phase, so calling it a second time without
    // new events gives a different answer, as the steps below rely on.
    auto f = t.TakeFrame();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Began);
    t.Move(0, {15, 12});
    f = t.TakeFrame();
    EXPECT_EQ(f[0].phase, TouchPhase::Moved);
    // The delta runs from the position in the last taken frame: (15, 12) - (10, 10) = (5, 2).
    EXPECT_EQ(f[0].deltaPosition, Vector2(5, 2));
    f = t.TakeFrame();
    EXPECT_EQ(f[0].phase, TouchPhase::Stationary);
    t.Release(0, {15, 12});
    f = t.TakeFrame();
    EXPECT_EQ(f[0].phase, TouchPhase::Ended);
    // A lifted finger is reported as Ended in one frame and is then forgotten.
    EXPECT_TRUE(t.TakeFrame().empty());

    // A tap inside one frame is not lost: Began now, Ended next frame.
    t.Press(3, {1, 1});
    t.Release(3, {1, 1});
    EXPECT_EQ(t.TakeFrame()[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.TakeFrame()[0].phase, TouchPhase::Ended);

    t.Press(1, {0, 0});
    // This frame uses up Began, so that the next one can show the cancelled phase of a finger that
    // was already known.
    t.TakeFrame();
    t.CancelAll();
    EXPECT_EQ(t.TakeFrame()[0].phase, TouchPhase::Canceled);
}

class InputPumpTest : public ::testing::Test {
protected:
    // Both sizes are equal, so one window point is one pixel and only y changes: a point at y
    // comes out at 100 - y.
    void SetUp() override { pump.SetSizes({200, 100}, {200, 100}); }
    InputPump pump;
};

TEST_F(InputPumpTest, LeftMouseIsFingerZeroWithYUp) {
    pump.Handle(MouseButton(true, 20, 10));
    auto f = pump.TakeFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
    // 10 points below the top of a 100 high window is 100 - 10 = 90 above its bottom.
    EXPECT_EQ(f.touches[0].position, Vector2(20, 90));
    EXPECT_TRUE(f.mouseButtons[0]);
    pump.Handle(MouseMove(30, 10));
    f = pump.TakeFrame();
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(f.mousePosition, Vector2(30, 90));
    pump.Handle(MouseButton(false, 30, 10));
    f = pump.TakeFrame();
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(f.mouseButtons[0]);

    // A click inside one frame shows the button held for that frame.
    pump.Handle(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));
    pump.Handle(MouseButton(false, 5, 5, SDL_BUTTON_RIGHT));
    // Both events came before this frame, yet the button must read as held once, or code that only
    // looks at the held state would miss the click. The release shows in the following frame.
    EXPECT_TRUE(pump.TakeFrame().mouseButtons[1]);
    EXPECT_FALSE(pump.TakeFrame().mouseButtons[1]);
}

TEST_F(InputPumpTest, CtrlMirrorsASecondFingerAroundThePressPoint) {
    pump.Handle(Key(true, SDLK_LCTRL));
    pump.Handle(MouseButton(true, 100, 50));
    // One point away from the press the mirrored finger would lie almost on top of the real one,
    // so it is held back until the mouse has moved further.
    pump.Handle(MouseMove(101, 50));
    EXPECT_EQ(pump.TakeFrame().touches.size(), 1u) << "no zero-length pinch at the start";
    pump.Handle(MouseMove(120, 40));
    auto f = pump.TakeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, Vector2(120, 60));
    EXPECT_EQ(f.touches[1].fingerId, InputPump::kMirrorFinger);
    // The press at (100, 50) is also (100, 50) with y up, because 100 - 50 = 50. The mouse is now
    // at (120, 60), so the mirrored point is (2 * 100 - 120, 2 * 50 - 60) = (80, 40).
    EXPECT_EQ(f.touches[1].position, Vector2(80, 40)) << "mirrored through (100, 50)";
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Began);
    // Letting go of Ctrl lifts the mirrored finger although the mouse button is still down, so a
    // pinch can end and go on as a drag with one finger.
    pump.Handle(Key(false, SDLK_LCTRL));
    f = pump.TakeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Ended);
    EXPECT_NE(f.touches[0].phase, TouchPhase::Ended) << "the mouse finger stays down";
}

TEST_F(InputPumpTest, CtrlIsHeldWithTheLetterPressedForUndo) {
    pump.Handle(Key(true, SDLK_LCTRL));
    pump.Handle(Key(true, SDLK_z));
    auto f = pump.TakeFrame();
    // The vectors are compared in order, so keys must be listed in the order they were pressed.
    EXPECT_EQ(f.keysDown, (std::vector<KeyCode>{KeyCode::LeftControl, KeyCode::Z}));
    EXPECT_TRUE(f.touches.empty()) << "no mirrored finger without the mouse button";
    pump.Handle(Key(false, SDLK_z));
    pump.Handle(Key(true, SDLK_y));
    f = pump.TakeFrame();
    EXPECT_EQ(f.keysDown, std::vector<KeyCode>{KeyCode::Y});
    // Ctrl went down in an earlier frame, so it is held but no longer newly down; Z has left the
    // held list because its release was handled before this frame.
    EXPECT_EQ(f.keysHeld, (std::vector<KeyCode>{KeyCode::LeftControl, KeyCode::Y}));
}

TEST_F(InputPumpTest, RealTouchesKeysAndText) {
    pump.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    pump.Handle(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
    auto f = pump.TakeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    // x is 0.5 * 200 = 100, and y is (1 - 0.25) * 100 = 75.
    EXPECT_EQ(f.touches[0].position, Vector2(100, 75));
    EXPECT_NE(f.touches[0].fingerId, f.touches[1].fingerId);
    pump.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    pump.Handle(Finger(SDL_FINGERUP, 78, 0.5f, 0.25f));
    // This frame carries the two Ended touches; only the one after it is empty.
    pump.TakeFrame();
    EXPECT_TRUE(pump.TakeFrame().touches.empty());

    pump.Handle(Key(true, SDLK_ESCAPE));
    // An editing event carries text the input method is still composing. It must show up as the
    // composition and not as typed text.
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "ㅎ");
    pump.Handle(edit);
    f = pump.TakeFrame();
    EXPECT_EQ(f.keysDown, std::vector<KeyCode>{KeyCode::Escape}) << "Escape is the back key";
    EXPECT_EQ(f.composition, "ㅎ");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "한");
    pump.Handle(text);
    pump.Handle(Key(false, SDLK_ESCAPE));
    f = pump.TakeFrame();
    EXPECT_EQ(f.text, "한");
    // Once the finished syllable has arrived as text, the unfinished one must not linger, or a
    // field showing both would display it twice.
    EXPECT_EQ(f.composition, "");
    EXPECT_EQ(f.keysUp, std::vector<KeyCode>{KeyCode::Escape});
    EXPECT_TRUE(f.keysDown.empty());
}

}  // namespace

namespace {

SDL_Event Wheel(float x, float y, bool flipped = false) {
    // The precise fields hold fractions of a notch, as touchpads and fine wheels send them; the
    // whole-number fields stay 0 here.
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

TEST_F(InputPumpTest, WheelNotchesAddUpOverAFrameAndShiftIsAKey) {
    pump.Handle(Key(true, SDLK_LSHIFT));
    pump.Handle(Wheel(0, 1));
    pump.Handle(Wheel(0.5f, 1));
    pump.Handle(Wheel(0, 1, true));
    auto f = pump.TakeFrame();
    // The three events add up to x = 0 + 0.5 + 0 and y = 1 + 1 - 1, as the flipped one counts with
    // its sign turned round.
    EXPECT_EQ(f.mouseScrollDelta, Vector2(0.5f, 1)) << "a flipped wheel reports the user's direction";
    EXPECT_EQ(f.keysDown, std::vector<KeyCode>{KeyCode::LeftShift});
    f = pump.TakeFrame();
    EXPECT_EQ(f.mouseScrollDelta, Vector2(0, 0));
    EXPECT_EQ(f.keysHeld, std::vector<KeyCode>{KeyCode::LeftShift});
}

}  // namespace

namespace {

TEST_F(InputPumpTest, RemembersThatAFingerOrAKeyWasSeen) {
    pump.Handle(MouseButton(true, 10, 10));
    pump.Handle(MouseButton(false, 10, 10));
    EXPECT_FALSE(pump.fingerSeen()) << "a mouse is no finger";
    EXPECT_FALSE(pump.keySeen());
    pump.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    pump.Handle(Key(true, SDLK_a));
    // The flags are read after the frame has been taken, so they must outlast it, unlike the key
    // presses and touches themselves.
    pump.TakeFrame();
    EXPECT_TRUE(pump.fingerSeen());
    EXPECT_TRUE(pump.keySeen());
}

// The start and end of a drop carry no file, so their pointer stays null. A path is copied with
// SDL_strdup because the receiver releases it with SDL_free, which must not be given a string
// literal.
SDL_Event Drop(Uint32 type, const char* file = nullptr) {
    SDL_Event e{};
    e.type = type;
    // The pump frees what SDL allocated, as SDL asks.
    e.drop.file = file ? SDL_strdup(file) : nullptr;
    return e;
}

TEST_F(InputPumpTest, FilesDroppedTogetherArriveTogetherInOneFrame) {
    pump.Handle(MouseMove(50, 30));
    pump.Handle(Drop(SDL_DROPBEGIN));
    pump.Handle(Drop(SDL_DROPFILE, "/home/kid/Pictures/one.jpg"));
    // Taking a frame in the middle of a drop must neither deliver the first file early nor lose
    // it: it is still in the list checked below.
    EXPECT_TRUE(pump.TakeFrame().droppedFiles.empty()) << "the drop is not over yet";
    pump.Handle(Drop(SDL_DROPFILE, "/home/kid/Pictures/two.png"));
    // Dropped text comes between the same start and end events but is not a path, so it must stay
    // out of the file list.
    pump.Handle(Drop(SDL_DROPTEXT, "some words"));
    pump.Handle(Drop(SDL_DROPCOMPLETE));
    engine::Input::Frame f = pump.TakeFrame();
    EXPECT_EQ(f.droppedFiles, (std::vector<std::string>{"/home/kid/Pictures/one.jpg", "/home/kid/Pictures/two.png"}));
    // The mouse was at y = 30, which is 100 - 30 = 70 with y up.
    EXPECT_EQ(f.dropPosition, Vector2(50, 70)) << "no window: where the mouse was last seen";
    EXPECT_TRUE(pump.TakeFrame().droppedFiles.empty()) << "a drop arrives once";
    // A file dropped without the drop's start and end comes at once.
    pump.Handle(Drop(SDL_DROPFILE, "/tmp/three.webp"));
    EXPECT_EQ(pump.TakeFrame().droppedFiles, std::vector<std::string>{"/tmp/three.webp"});
}

TEST(InputDevicesTest, AKeyboardIsADeviceWithLetterKeys) {
    // A power button and a touch screen list keys, but no letters; a keyboard has them (and many more).
    const std::string power =
        "I: Bus=0019 Vendor=0000 Product=0001 Version=0000\nN: Name=\"Power Button\"\n"
        "B: EV=3\nB: KEY=10000000000000 0\n\n";
    const std::string touch =
        "I: Bus=0003 Vendor=1234 Product=5678 Version=0111\nN: Name=\"Touch Screen\"\n"
        "B: EV=1b\nB: KEY=400 0 0 0 0 0\n\n";
    const std::string keyboard =
        "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\nN: Name=\"AT Keyboard\"\n"
        "B: EV=120013\nB: KEY=402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe\n\n";
    EXPECT_EQ(window::InputDevices::ListingHasKeyboard(power + touch), false);
    // The keyboard stands between the two other devices, so the search has to look at each block
    // of the listing and not just the first or last.
    EXPECT_EQ(window::InputDevices::ListingHasKeyboard(power + keyboard + touch), true);
    // The result has three states: a listing without a keyboard gives false, while no listing at
    // all gives nullopt, so a caller can tell "none" from "unknown".
    EXPECT_EQ(window::InputDevices::ListingHasKeyboard(""), std::nullopt) << "an empty listing tells nothing";
}

}  // namespace

namespace {

TEST(InputPumpKeys, FullScreenKeysAndTheCandidateWindowsPlace) {
    InputPump pump;
    // A high-density window: 2 screen pixels per window point.
    pump.SetSizes({1600, 1200}, {800, 600});
    const struct {
        SDL_Keycode key;
        KeyCode code;
    } keys[] = {{SDLK_F11, KeyCode::F11}, {SDLK_LALT, KeyCode::LeftAlt}, {SDLK_RALT, KeyCode::RightAlt}};
    for (const auto& k : keys)
        EXPECT_EQ(InputPump::MapKey(k.key), k.code) << SDL_GetKeyName(k.key);

    // A field 400 x 100 pixels whose top is 200 pixels below the top of the screen.
    const SDL_Rect r = pump.ToWindow({100, 900, 400, 100});
    EXPECT_EQ(r.x, 50);
    // The rectangle is in pixels with y up from its bottom edge. Its top is at 900 + 100 = 1000,
    // which is 1200 - 1000 = 200 pixels below the top of the screen, or 100 window points. The
    // other values are just halved.
    EXPECT_EQ(r.y, 100);
    EXPECT_EQ(r.w, 200);
    EXPECT_EQ(r.h, 50);
}

}  // namespace
