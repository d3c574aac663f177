#pragma once
// A home folder of the test's own: HOME points at it (and XDG_CONFIG_HOME is unset, so ~/.config is used) while it
// lives, so what the app saves for the user (videos, printed comics) lands there and the user's folders (pictures)
// are what the test puts there; it goes afterwards. Its path is kept short: fontconfig leaks a little of its
// configuration when the home folder's path is long (80 characters or so), which the leak checker would report.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class TemporaryHome {
public:
    TemporaryHome() {
        static int count = 0;
        mPath = std::filesystem::temp_directory_path() /
                ("qcm-home-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath / ".config");
        if (const char* old = std::getenv("HOME"))
            mSavedHome = old;
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            mSavedConfig = old;
        setenv("HOME", mPath.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome() {
        if (mSavedHome)
            setenv("HOME", mSavedHome->c_str(), 1);
        if (mSavedConfig)
            setenv("XDG_CONFIG_HOME", mSavedConfig->c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    // Writes the user-dirs file that names the user's folders (XDG_PICTURES_DIR="$HOME/Bilder", ...).
    void WriteUserDirs(const std::string& text) const { std::ofstream(mPath / ".config" / "user-dirs.dirs") << text; }

private:
    std::filesystem::path mPath;
    std::optional<std::string> mSavedHome, mSavedConfig;
};
