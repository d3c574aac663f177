#include "platform/devices/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace devices {

namespace fs = std::filesystem;

namespace {
std::atomic<bool> gEnabled{false};
}  // namespace

void DesktopOpener::SetEnabled(bool enabled) {
    gEnabled = enabled;
}

bool DesktopOpener::enabled() {
    return gEnabled;
}

bool DesktopOpener::available() {
    if (!gEnabled)
        return false;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty() && ::access((std::string(dir) + "/xdg-open").c_str(), X_OK) == 0)
            return true;
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return false;
}

bool DesktopOpener::Open(const fs::path& file, std::string& error) {
    if (!gEnabled) {
        error = "files are opened only on the desktop";
        return false;
    }
    std::error_code ec;
    // An absolute path never starts with '-', so xdg-open cannot take it for an option.
    const fs::path absolute = fs::absolute(file, ec);
    if (ec || !fs::is_regular_file(absolute, ec)) {
        error = file.string() + " is not a file that can be opened";
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = absolute.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int status = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (status != 0) {
        error = std::string("xdg-open cannot be started: ") + std::strerror(status);
        return false;
    }
    // The viewer outlives xdg-open, which ends soon; it is waited for on a thread of its own so it leaves no zombie.
    std::thread([pid] {
        int ignored = 0;
        ::waitpid(pid, &ignored, 0);
    }).detach();
    return true;
}

}  // namespace devices
