/*
 * Turns a key of the user-dirs file into a folder path. Folder asks Lookup, which hands the path
 * from ConfigFile to LookupIn; that scans the file line by line, unquotes the value and returns
 * the first usable one. A missing file, an unusable value and a folder switched off all end as
 * nullopt, which Folder turns into a name under Home. Nothing is cached, so each call reads the
 * environment and the file again.
 */
#include "platform/devices/UserDirs.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace devices {

namespace fs = std::filesystem;

namespace {
// The file holds shell assignments: KEY="value", where a value may escape '"', '\', '$' and '`' with '\'.
std::optional<std::string> Unquote(std::string_view value) {
    if (value.size() < 2 || value.front() != '"')
        return std::nullopt;
    std::string out;
    for (size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"')
            return out;
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // value: "a\"b" gives a"b.
        if (c == '\\' && i + 1 < value.size())
            out += value[++i];
        else
            out += c;
    }
    // No closing quote was found, so the value is rejected.
    return std::nullopt;
}
}  // namespace

fs::path UserDirs::Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path("/");
}

fs::path UserDirs::ConfigFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path dir = config && *config && config[0] == '/' ? fs::path(config) : Home() / ".config";
    return dir / "user-dirs.dirs";
}

std::optional<fs::path> UserDirs::LookupIn(const fs::path& file, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t i = line.find_first_not_of(" \t");
        // The key must match before the "=" is looked for: the match proves the line reaches that
        // position, and compare would throw on a position past its end.
        if (i == std::string::npos || line[i] == '#' || line.compare(i, key.size(), key) != 0 ||
            line.compare(i + key.size(), 1, "=") != 0)
            continue;
        const auto value = Unquote(std::string_view(line).substr(i + key.size() + 1));
        if (!value)
            continue;
        if (value->rfind("$HOME", 0) == 0) {
            std::string rest = value->substr(5);
            // Rejects longer variable names, such as "$HOMEWORK/x".
            if (!rest.empty() && rest.front() != '/')
                continue;
            // Joining a path that starts with "/" would discard the home folder. With /home/ada as
            // home, "$HOME/Bilder" leaves "/Bilder", then "Bilder", and gives /home/ada/Bilder.
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            // "$HOME" alone means the folder is switched off.
            if (rest.empty())
                continue;
            return Home() / rest;
        }
        if (!value->empty() && value->front() == '/')
            return fs::path(*value);
    }
    return std::nullopt;
}

std::optional<fs::path> UserDirs::Lookup(std::string_view key) {
    return LookupIn(ConfigFile(), key);
}

fs::path UserDirs::Folder(std::string_view key, std::string_view fallbackName) {
    if (auto dir = Lookup(key))
        return *dir;
    return Home() / fallbackName;
}

}  // namespace devices
