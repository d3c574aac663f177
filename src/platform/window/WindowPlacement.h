#pragma once
// The window's size and full-screen state as the user left them, kept in the settings store ("WindowWidth",
// "WindowHeight", "WindowFullScreen") so that the next start opens the window the same way. The size is the
// windowed one: full screen keeps it for coming back. F11, or Enter with Alt held, switches full screen on.
namespace window {

class WindowPlacement {
public:
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 480;
    static constexpr const char* WIDTH = "WindowWidth";
    static constexpr const char* HEIGHT = "WindowHeight";
    static constexpr const char* FULL_SCREEN = "WindowFullScreen";

    int width = 1280;
    int height = 960;
    bool fullScreen = false;

    // The stored placement, with `fallback`'s values for what was never stored; a size below the minimum grows
    // to it.
    static WindowPlacement Remembered(const WindowPlacement& fallback);
    // Stores the placement (only the keys that changed are written).
    void Remember() const;
    // Whether this frame's keys ask to switch full screen on or off: F11, or Enter with Alt held.
    static bool ToggleRequested();

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace window
