#pragma once
// A home folder of a test's own: HOME points at it (XDG_CONFIG_HOME is unset, so ~/.config is used) for as long
// as the object lives, with no user-dirs file unless the test writes one.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TemporaryHome {
public:
    explicit TemporaryHome(std::filesystem::path folder) : path(std::move(folder)) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            mSaved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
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
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    void WriteUserDirs(const std::string& text) const { std::ofstream(path / ".config" / "user-dirs.dirs") << text; }

    const std::filesystem::path path;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};
