// The window's size and full-screen state kept for the next start, and the keys that switch full screen.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/window/WindowPlacement.h"
#include "support/EngineTest.h"

namespace {

using engine::KeyCode;
using engine::PlayerPrefs;
using window::WindowPlacement;

class WindowPlacementTest : public EngineTest {};

WindowPlacement Placement(int width, int height, bool fullScreen) {
    WindowPlacement p;
    p.width = width;
    p.height = height;
    p.fullScreen = fullScreen;
    return p;
}

TEST_F(WindowPlacementTest, TheNextStartOpensTheWindowAsItWasLeft) {
    struct Case {
        const char* name;
        // Writes the preferences as an earlier run would have left them; it is called after the
        // store has been emptied.
        std::function<void()> stored;
        WindowPlacement expected;
    };
    const Case cases[] = {
        {"nothing stored: the size asked for", [] {}, Placement(1280, 960, false)},
        {"a size and full screen stored", [] { Placement(1600, 900, true).Remember(); }, Placement(1600, 900, true)},
        {"a window made smaller than the app can be grows to the smallest it can be",
         [] { Placement(300, 200, false).Remember(); }, Placement(640, 480, false)},
        {"a damaged size does too",
         [] {
             // Written straight to the preferences, because the point is a stored value that is
             // out of range, however it came to be there.
             PlayerPrefs::SetInt(WindowPlacement::WIDTH, -5);
             PlayerPrefs::SetInt(WindowPlacement::HEIGHT, 0);
         },
         Placement(640, 480, false)},
        {"only full screen stored", [] { PlayerPrefs::SetInt(WindowPlacement::FULL_SCREEN, 1); },
         Placement(1280, 960, true)},
    };
    for (const Case& c : cases) {
        // Without this a case would inherit the size or full-screen flag of the one before, and
        // "only full screen stored" would find an old size.
        PlayerPrefs::DeleteAll();
        c.stored();
        // The argument is what is used for values that are not stored. With only the flag stored,
        // the size stays 1280 x 960 and full screen becomes true.
        EXPECT_EQ(WindowPlacement::Remembered(Placement(1280, 960, false)), c.expected) << c.name;
    }
}

TEST_F(WindowPlacementTest, F11OrAltEnterSwitchFullScreen) {
    struct Case {
        KeyCode down;
        std::vector<KeyCode> held;
        bool toggles;
    };
    const Case cases[] = {{KeyCode::F11, {}, true},
                          {KeyCode::Return, {KeyCode::LeftAlt}, true},
                          {KeyCode::Return, {KeyCode::RightAlt}, true},
                          {KeyCode::Return, {}, false},
                          {KeyCode::F12, {}, false},
                          {KeyCode::None, {KeyCode::LeftAlt}, false}};
    for (const Case& c : cases) {
        engine::Input::Frame f;
        // The key must go down in this very frame while Alt is merely held. The last case has Alt
        // held and no real key pressed, so holding Alt alone must not toggle.
        f.keysDown = {c.down};
        f.keysHeld = c.held;
        engine::Input::SetFrame(f);
        EXPECT_EQ(WindowPlacement::ToggleRequested(), c.toggles) << int(c.down) << " with " << c.held.size();
    }
}

}  // namespace
