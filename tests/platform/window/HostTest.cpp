/*
 * Drives the headless screen and the SDL window host frame by frame, then checks the pixels, input
 * state and stored settings that come out. Tests inject input by pushing SDL events and running a
 * frame, which is when the host takes them in. Overlay passes, environment variables and SDL's
 * event queue belong to the whole process, so the fixture and the scoped helpers put back what
 * would otherwise leak into the next test. One test needs a real or virtual X display and is
 * skipped without one; the later tests name SDL's dummy driver instead.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/window/HeadlessScreen.h"
#include "platform/window/WindowHost.h"
#include "platform/window/WindowPlacement.h"
#include "support/EngineTest.h"

// The process environment, handed on unchanged to the spawned X server.
extern char** environ;

namespace {

class HostTest : public EngineTest {
protected:
    // The last argument of setenv is 0, so a bus address that is already set stays in force.
    void SetUp() override {
        EngineTest::SetUp();
        // Without a session bus, D-Bus tries to start one when SDL's video starts and leaks doing so.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }
    void TearDown() override {
        // Passes are registered globally and several capture locals of a test by reference. Those
        // locals are gone once the test body returns, so the passes must go before another frame
        // can run them.
        graphics::RenderPipeline::RemoveAllPasses();
        EngineTest::TearDown();
    }
};

// Covers both ways of saving, a frame chosen ahead and the current one on demand, and a save that
// cannot succeed.
TEST_F(HostTest, HeadlessScreenRendersFramesAndSavesThem) {
    window::HeadlessScreen screen(host, 64, 48);
    graphics::RenderPipeline::AddOverlayPass([](graphics::Painter& p) {
        p.FillRect({0, 0, 32, 48}, engine::Color::red());
    });
    screen.SaveFrameAt(2, dataDir / "frame2.png");
    Frame(3);
    EXPECT_EQ(screen.framesRendered(), 3);
    const auto pixels = screen.Pixels();
    ASSERT_EQ(pixels.size(), 64u * 48u);
    // Both indexes lie in the first row of 64 pixels: 10 is inside the 32 pixel wide red
    // rectangle, 50 is to the right of it, where nothing was drawn.
    EXPECT_EQ(pixels[10], engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(pixels[50], engine::Color32(0, 0, 0, 255));

    ASSERT_TRUE(std::filesystem::exists(dataDir / "frame2.png"));
    ASSERT_TRUE(screen.SaveFrame(dataDir / "now.png"));
    auto bytes = engine::Files::ReadAll(dataDir / "now.png");
    ASSERT_TRUE(bytes);
    graphics::DecodedImage image;
    std::string error;
    ASSERT_TRUE(graphics::PngCodec::Decode(*bytes, image, error)) << error;
    EXPECT_EQ(image.width, 64);
    // PNG is lossless, so the decoded picture must equal the frame exactly, with no tolerance.
    EXPECT_EQ(image.pixels, pixels);
    // The capture has to exist before the failing save, or the error would be logged unseen.
    engine::Debug::Capture log;
    EXPECT_FALSE(screen.SaveFrame(dataDir / "now.png" / "x.png")) << "a file is in the way";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SaveFrame"));
}

// Sets environment variables for its lifetime (nullptr: unset) and restores them afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (auto [name, value] : vars) {
            const char* old = std::getenv(name);
            // The old value is copied into a string because the pointer from getenv may not
            // survive the setenv below. An empty optional records that the variable was unset,
            // which is different from set but empty.
            mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            value ? setenv(name, value, 1) : unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (auto& [name, old] : mSaved)
            old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

TEST_F(HostTest, WithoutADisplayTheWindowHostSaysSoAndFails) {
    // An unreachable X display, and no display variables at all (SDL would fall back to its offscreen driver).
    const std::vector<std::vector<std::pair<const char*, const char*>>> cases = {
        {{"DISPLAY", ":9876"}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", nullptr}},
        {{"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}, {"WAYLAND_DISPLAY", nullptr}},
    };
    for (const auto& vars : cases) {
        std::string err;
        int status = 0;
        {
            // Each case must hold exactly these three entries. The block ends the override before
            // the checks, so the next case starts from the original environment.
            ScopedEnv env{vars[0], vars[1], vars[2]};
            testing::internal::CaptureStderr();
            status = window::WindowHost::RunApp({});
            err = testing::internal::GetCapturedStderr();
        }
        EXPECT_NE(status, 0);
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
        // Counting line breaks also catches extra chatter around the message, which the search for
        // the option would let through.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
}

// Starts a private Xvfb when there is no display; stops it again at the end.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // An existing display is used as it is. The pid stays 0, so the destructor neither stops a
        // server nor touches DISPLAY. An empty DISPLAY counts as none.
        if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
            ok = true;
            return;
        }
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0)
            return;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // Xvfb picks a free display number itself and writes it to this descriptor, which the
        // child inherits. That avoids clashes with displays already running.
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {xvfb,           "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // After a failed spawn the pid's content is unspecified, so it is set to 0, which the rest
        // of the class reads as no child.
        if (posix_spawn(&pid, xvfb, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end: otherwise, if Xvfb died before writing, the read
        // below would wait forever instead of seeing the end of the pipe.
        close(fds[1]);
        char buf[16] = {};
        // Blocks until the server reports its number, so no sleep or polling is needed before
        // connecting.
        const ssize_t n = pid ? read(fds[0], buf, sizeof buf - 1) : 0;
        close(fds[0]);
        if (n <= 0)
            return;
        std::string name(":");
        // The number arrives with a line break, which is cut off: "99\n" gives n = 3, two
        // characters are kept, and the name becomes ":99".
        name.append(buf, static_cast<size_t>(n) - (buf[n - 1] == '\n'));
        setenv("DISPLAY", name.c_str(), 1);
        ok = true;
        started = true;
    }
    ~VirtualDisplay() {
        // This check matters beyond saving work: kill with pid 0 would signal the test's whole
        // process group.
        if (!pid)
            return;
        if (started)
            unsetenv("DISPLAY");
        kill(pid, SIGTERM);
        // Reaps the child, so no zombie is left behind.
        waitpid(pid, nullptr, 0);
    }
    bool ok = false;

private:
    pid_t pid = 0;
    // True once DISPLAY was set here, so that the destructor unsets only its own value. A server
    // that started but never reported its number is still stopped.
    bool started = false;
};

TEST_F(HostTest, WindowHostOpensARealWindow) {
    // Declared before the host so that it is destroyed after it: the window closes while its X
    // server still runs.
    VirtualDisplay display;
    if (!display.ok)
        GTEST_SKIP() << "no DISPLAY and no Xvfb: the real window cannot be tested here";
    unsetenv("SDL_VIDEODRIVER");
    // The software renderer: GPU drivers under a virtual display are slow and noisy under sanitizers.
    window::WindowHost host({640, 480, false, false, true});
    std::string error;
    if (!host.Open(error)) {
        // Now and then a virtual display that has just started refuses SDL's first connection; a second try
        // tells a display that cannot be used apart from a window host that does not work.
        error.clear();
        if (!host.Open(error))
            GTEST_SKIP() << "the virtual display could not be used: " << error;
    }
    SDL_Window* w = SDL_GetWindowFromID(1);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Quillmoor Comic Maker");
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);

    bool drawn = false;
    graphics::RenderPipeline::AddOverlayPass([&](graphics::Painter&) { drawn = true; });
    // The counter runs on across tests of the same program, so only the difference is meaningful.
    const int before = graphics::Renderer::frameCount();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    press.button.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&press);
    EXPECT_TRUE(host.RunFrame());
    EXPECT_TRUE(drawn);
    EXPECT_EQ(graphics::Renderer::frameCount(), before + 1);
    EXPECT_EQ(graphics::Screen::width(), 640);
    // The left button press must reach the engine as one touch in its first phase, without marking
    // the user as working by touch.
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FALSE(engine::Input::touchInUse()) << "a mouse on a display without touch screens";
    // A real finger tells the engine that the user works by touch (text entry then brings the on-screen keyboard).
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    EXPECT_TRUE(host.RunFrame());
    EXPECT_TRUE(engine::Input::touchInUse());
    EXPECT_TRUE(engine::Input::onScreenKeyboardWanted());
    // Files dropped on the window arrive in one frame, where the pointer let them go.
    SDL_WarpMouseInWindow(w, 100, 50);
    // This frame takes in the pointer's new place before the drop events follow.
    EXPECT_TRUE(host.RunFrame());
    const std::pair<Uint32, const char*> drops[] = {{SDL_DROPBEGIN, nullptr},
                                                    {SDL_DROPFILE, "/home/kid/Pictures/a.jpg"},
                                                    {SDL_DROPFILE, "/home/kid/Pictures/b.png"},
                                                    {SDL_DROPCOMPLETE, nullptr}};
    for (const auto& [type, file] : drops) {
        SDL_Event drop{};
        drop.type = type;
        drop.drop.windowID = SDL_GetWindowID(w);
        // SDL expects the receiver of a drop event to free the name with SDL_free, so it must come
        // from SDL's allocator and not be a literal. The begin and complete events carry no name.
        drop.drop.file = file ? SDL_strdup(file) : nullptr;
        SDL_PushEvent(&drop);
    }
    EXPECT_TRUE(host.RunFrame());
    EXPECT_EQ(engine::Input::droppedFiles(),
              (std::vector<std::string>{"/home/kid/Pictures/a.jpg", "/home/kid/Pictures/b.png"}));
    EXPECT_NEAR(engine::Input::dropPosition().x, 100, 1);
    // SDL counts y down from the top and the engine up from the bottom, so 50 in a window 480 high
    // becomes 430.
    EXPECT_NEAR(engine::Input::dropPosition().y, 480 - 50, 1);
    // Dropped files last for one frame; the next one must find the list empty.
    EXPECT_TRUE(host.RunFrame());
    EXPECT_TRUE(engine::Input::droppedFiles().empty());
    EXPECT_EQ(host.Run(2), 0);
}

}  // namespace

TEST_F(HostTest, WhileRecordingFramesRunUnpacedAndTheWindowShowsTheLatestAtItsRate) {
    // SDL's dummy video driver, asked for by name, gives a window without a display.
    ScopedEnv env{{"SDL_VIDEODRIVER", "dummy"}};
    using namespace std::chrono_literals;
    // The test's own clock, which moves only in the before-frame hooks, so the pacing result does
    // not depend on the machine's speed. The host's options refer to it, so it must outlive the
    // host.
    auto now = std::chrono::steady_clock::time_point{} + 10s;
    window::WindowOptions options{320, 240, false, false, true};
    options.clock = [&now] { return now; };
    window::WindowHost host(options);
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    // Which of the host's frames put a picture on the window.
    std::vector<int> shown;
    // The frame number keeps counting through both runs, which is why the second run expects 21 to
    // 23.
    int frame = 0, drawn = graphics::Renderer::frameCount();
    host.SetAfterFrame([&] {
        if (graphics::Renderer::frameCount() != drawn)
            shown.push_back(frame);
        // Updated after each frame, so a drawn picture is credited to that frame alone.
        drawn = graphics::Renderer::frameCount();
        ++frame;
    });

    // Recording: a fixed 1/30 s step each frame, the clock moving 10 ms per frame, the window shown 15 times a second.
    engine::Application::SetTargetFrameRate(15);
    engine::Time::SetCaptureFramerate(30);
    // At 15 pictures a second one is due every 66.7 ms. Six frames after a picture only 60 ms have
    // passed, seven make 70 ms, hence 0, 7 and 14. Meanwhile engine time moves 21/30 = 0.7 s,
    // though the clock moves only 0.21 s.
    host.SetBeforeFrame([&now] { now += 10ms; });
    const float start = engine::Time::time();
    EXPECT_EQ(host.Run(21), 0);
    EXPECT_NEAR(engine::Time::time() - start, 21.0f / 30, 1e-4f) << "every step is one capture step";
    EXPECT_EQ(shown, (std::vector<int>{0, 7, 14})) << "a picture each 66.7 ms of the clock, the frames between skipped";

    // Recording over: every frame is drawn again, paced by the target rate.
    engine::Time::SetCaptureFramerate(0);
    // A step of 70 ms exceeds the 66.7 ms interval, so a picture is due in every frame.
    host.SetBeforeFrame([&now] { now += 70ms; });
    shown.clear();
    EXPECT_EQ(host.Run(3), 0);
    EXPECT_EQ(shown, (std::vector<int>{21, 22, 23}));
}

TEST_F(HostTest, AFrameThatChangedInPlacesUploadsThoseRowsAndTheWindowShowsTheWholeFrame) {
    ScopedEnv env{{"SDL_VIDEODRIVER", "dummy"}};
    // The smallest window there is, so that the frame is the window's size.
    constexpr int W = window::WindowPlacement::kMinWidth, H = window::WindowPlacement::kMinHeight;
    window::WindowHost host({W, H, false, false, true});
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    // Stripes over the whole frame, and a square that changes colour.
    engine::Color square = engine::Color::red();
    graphics::RenderPipeline::AddOverlayPass([&](graphics::Painter& p) {
        for (int x = 0; x < W; x += 20)
            p.FillRect({float(x), 0, 10, float(H)}, engine::Color(float(x) / W, 0.5f, 1 - float(x) / W, 1));
        // The fractional position makes the edges cover rows partly: from 100.25 to 130.25 the
        // square touches 31 rows. The limit of 40 full rows checked below leaves a little room for
        // that.
        p.FillRect({100.5f, 100.25f, 40, 30}, square);
    });
    const auto shownIsTheFrame = [&] {
        const std::vector<uint32_t> shown = host.ShownPixels();
        if (shown.size() != size_t(W) * H)
            return false;
        const graphics::Surface& frame = graphics::Screen::frame();
        frame.Flush();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((shown[size_t(y) * W + x] | 0xff000000u) != (frame.row(y)[x] | 0xff000000u))
                    return false;
        return true;
    };
    ASSERT_TRUE(host.RunFrame());
    EXPECT_EQ(host.uploadedPixels(), W * H);
    EXPECT_TRUE(shownIsTheFrame());

    // The pass holds the colour by reference, so this alone changes the next frame, and only
    // within the square.
    square = engine::Color::green();
    ASSERT_TRUE(host.RunFrame());
    EXPECT_GT(host.uploadedPixels(), 0);
    EXPECT_LE(host.uploadedPixels(), W * 40) << "the square's rows, not the frame";
    EXPECT_TRUE(shownIsTheFrame()) << "the rows around the square stay as the first frame put them";

    ASSERT_TRUE(host.RunFrame());
    EXPECT_EQ(host.uploadedPixels(), 0) << "a frame that did not change uploads nothing";
    EXPECT_TRUE(shownIsTheFrame());
}

TEST_F(HostTest, F11SwitchesFullScreenAndTheWindowRemembersItsPlace) {
    ScopedEnv env{{"SDL_VIDEODRIVER", "dummy"}};
    window::WindowOptions options{800, 600, false, false, true};
    options.rememberPlacement = true;
    window::WindowHost host(options);
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    // The host's window: the newest one (earlier tests of this program opened and closed others).
    SDL_Window* w = nullptr;
    // SDL hands out rising window ids, so the last one found is the newest window. Closed windows
    // give null and leave the earlier find in place.
    for (Uint32 id = 1; id < 1000; ++id)
        w = SDL_GetWindowFromID(id) ? SDL_GetWindowFromID(id) : w;
    ASSERT_NE(w, nullptr);
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(w, &minW, &minH);
    EXPECT_EQ(minW, window::WindowPlacement::kMinWidth);
    EXPECT_EQ(minH, window::WindowPlacement::kMinHeight);

    // Gives the press and the release a frame each, as a person's key stroke would span frames.
    // The release is a copy of the press, so key, modifier and window match.
    auto press = [&](SDL_Keycode key, Uint16 mod) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        down.key.keysym.mod = mod;
        down.key.windowID = SDL_GetWindowID(w);
        SDL_PushEvent(&down);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        EXPECT_TRUE(host.RunFrame());
        SDL_PushEvent(&up);
        EXPECT_TRUE(host.RunFrame());
    };
    press(SDLK_F11, KMOD_NONE);
    EXPECT_TRUE(host.fullScreen());
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(window::WindowPlacement::FULL_SCREEN), 1) << "kept at once";

    // Alt+Enter switches back; Alt is held while Enter goes down.
    SDL_Event alt{};
    alt.type = SDL_KEYDOWN;
    alt.key.keysym.sym = SDLK_LALT;
    alt.key.windowID = SDL_GetWindowID(w);
    // Only queued here: the first frame inside the call below takes Alt and Enter together, in
    // that order.
    SDL_PushEvent(&alt);
    press(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(host.fullScreen());
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(window::WindowPlacement::FULL_SCREEN), 0);
    EXPECT_EQ(host.windowWidth(), 800) << "back to the windowed size";

    // The placement is read back after a run has ended; the full-screen flag was already checked
    // right after each key.
    EXPECT_EQ(host.Run(1), 0);
    EXPECT_EQ(window::WindowPlacement::Remembered({}), (window::WindowPlacement{800, 600, false}));
}
