#pragma once
// The command line of comic-maker.
#include <filesystem>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    bool fullscreen = false;
    bool onScreenKeyboard = false;     // --on-screen-keyboard: text entry always shows the on-screen keyboard
    std::filesystem::path dataDir;     // --data-dir DIR (else QCM_DATA_DIR or the XDG data folder)
    std::string camera = "auto";       // --camera auto|none|synthetic|file:PATH|/dev/videoN
    std::filesystem::path script;      // --script FILE (headless)
    std::filesystem::path screenshot;  // --screenshot PATH: the last frame as PNG (headless)
    double quitAfter = 0;              // --quit-after S: seconds of game time (headless)
    int width = 1280;                  // --size WxH (else the window's size of the last run)
    int height = 960;
    bool sizeGiven = false;
};

// Reads the command line into `options`. Nothing when the app goes on; else the status to exit with (0 after
// --help or --version, 2 for a command line that is wrong, with the reason printed).
std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options);
