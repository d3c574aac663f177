#pragma once
// A home folder of a test's own: HOME points at it (XDG_CONFIG_HOME is unset, so ~/.config is used) for as long
// as the object lives, with no user-dirs file unless the test writes one. It lies at a short path of its own
// and goes when the object does: fontconfig leaks memory while it reads its configuration for a home folder
// whose path is long (over some 85 characters, as a test's folder named after the test is).
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TemporaryHome {
public:
    TemporaryHome() : path(NewPath()) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            mSaved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / ".config");
        setenv("HOME", path.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome() {
        for (auto& [name, value] : mSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    void WriteUserDirs(const std::string& text) const { std::ofstream(path / ".config" / "user-dirs.dirs") << text; }

    const std::filesystem::path path;

private:
    static std::filesystem::path NewPath() {
        static std::atomic<int> count{0};
        return std::filesystem::temp_directory_path() /
               ("qcm-home-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};
