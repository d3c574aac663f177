#pragma once
// A home folder of the test's own: HOME points at it (and XDG_CONFIG_HOME is unset) while it lives, so what the
// app saves for the user (videos, printed comics) lands there; it goes afterwards. Its path is kept short:
// fontconfig leaks a little of its configuration when the home folder's path is long (80 characters or so), which
// the leak checker would report.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TemporaryHome {
public:
    TemporaryHome() {
        static int count = 0;
        mPath = std::filesystem::temp_directory_path() /
                ("qcm-home-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
        if (const char* old = std::getenv("HOME"))
            mSaved = old;
        setenv("HOME", mPath.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome() {
        if (!mSaved.empty())
            setenv("HOME", mSaved.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
    std::string mSaved;
};
