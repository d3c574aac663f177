#pragma once
// The command line of comic-maker.
#include <filesystem>
#include <string>
#include <vector>

struct AppOptions {
    bool help = false;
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

// False with a reason in `error` when the arguments are not understood.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::string& error);
const char* AppUsage();
