#pragma once
// Runs the engine in an SDL2 window: a resizable window titled "Quillmoor Comic Maker" never smaller than 640 x 480,
// the renderer's frame shown each frame with vsync, frames paced by Application::targetFrameRate, and input pumped
// into engine::Input before every frame. F11 (or Alt+Enter) switches full screen; the input method's candidate
// window follows the field being typed into.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace window {

struct WindowOptions {
    int width = 1280;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    // SDL's software renderer instead of the GPU one (no vsync; for machines without working GL drivers).
    bool softwareRenderer = false;
    // Store the window's size and full-screen state in the settings store when they change and when the window
    // closes (WindowPlacement), for the next start.
    bool rememberPlacement = false;
    std::string title = "Quillmoor Comic Maker";
    // The time the frame pacing and the display rate go by; empty: the steady clock (tests step their own).
    std::function<std::chrono::steady_clock::time_point()> clock = {};
};

class WindowHost {
public:
    explicit WindowHost(WindowOptions options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window (and registers the image loaders); false with a one-line reason in `error` when
    // there is no display.
    bool Open(std::string& error);
    bool isOpen() const;
    // Runs frames until the app quits or the window closes (or `maxFrames` frames when > 0). Returns 0.
    int Run(int maxFrames = 0);
    // One frame: input, engine step with rendering, present. False once the app should end.
    bool RunFrame();

    // Called before each frame's engine step and after it has been presented (audio pumping, tools).
    void SetBeforeFrame(std::function<void()> fn);
    void SetAfterFrame(std::function<void()> fn);

    // Opens a window and runs the app in it; without a display it prints one line saying so (and that
    // --headless exists) and returns 1.
    static int RunApp(WindowOptions options, const std::function<void()>& start = {});

    // How many of the frame's pixels the last frame put on the window's texture (the changed rows only, after a
    // frame the texture already held).
    int64_t uploadedPixels() const;
    // What the window shows, 0xAARRGGBB rows from the top; empty when the renderer cannot read it back.
    std::vector<uint32_t> ShownPixels() const;

    int windowWidth() const;
    int windowHeight() const;
    bool fullScreen() const;
    // Switches full screen (the whole desktop) on or off; false when the display refused.
    bool SetFullScreen(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace window
