#include "platform/devices/UserDirs.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace devices {

namespace fs = std::filesystem;

namespace {

// The value of `key` in a user-dirs file.
std::optional<fs::path> FolderFrom(const fs::path& file, std::string_view key) {
    const std::string prefix = std::string(key) + "=";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#' || line.compare(i, prefix.size(), prefix) != 0)
            continue;
        std::string value = line.substr(i + prefix.size());
        if (value.size() < 2 || value.front() != '"')
            continue;
        const size_t close = value.find('"', 1);
        if (close == std::string::npos)
            continue;
        value = value.substr(1, close - 1);
        if (value.rfind("$HOME", 0) == 0) {
            std::string rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/')
                continue;
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            if (rest.empty())
                continue;
            return UserDirs::Home() / rest;
        }
        if (!value.empty() && value.front() == '/')
            return fs::path(value);
    }
    return std::nullopt;
}

}  // namespace

fs::path UserDirs::Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path("/");
}

fs::path UserDirs::Folder(std::string_view key, std::string_view fallback) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path configDir = config && *config && config[0] == '/' ? fs::path(config) : Home() / ".config";
    if (auto dir = FolderFrom(configDir / "user-dirs.dirs", key))
        return *dir;
    return Home() / fallback;
}

}  // namespace devices
