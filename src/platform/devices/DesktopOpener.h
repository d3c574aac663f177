#pragma once
// Opens a file the app saved with the desktop's default viewer (`xdg-open FILE`). Only the app in a window
// enables it, so headless runs, tools and tests never start a program; nothing but xdg-open is ever run, and the
// file goes to it as one argument, without a shell.
#include <filesystem>
#include <string>

namespace devices {

class DesktopOpener {
public:
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Whether a file can be opened now: opening is enabled and xdg-open is on the PATH.
    static bool available();
    // Starts the viewer for `file` (an existing regular file) and returns at once; false with the reason in
    // `error` when opening is not enabled, the file is not there or xdg-open cannot be started.
    static bool Open(const std::filesystem::path& file, std::string& error);
};

}  // namespace devices
