#pragma once
// The user's own folders as the desktop names them: the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/.config/user-dirs.dirs) maps keys such as XDG_PICTURES_DIR, XDG_VIDEOS_DIR or XDG_DOCUMENTS_DIR to folders,
// in the user's language; where it names none, the usual folder in the home folder serves.
#include <filesystem>
#include <optional>
#include <string_view>

namespace devices {

class UserDirs {
public:
    static constexpr std::string_view kPictures = "XDG_PICTURES_DIR";
    static constexpr std::string_view kVideos = "XDG_VIDEOS_DIR";
    static constexpr std::string_view kDocuments = "XDG_DOCUMENTS_DIR";

    // The folder the key names (it may not exist), else `fallbackName` in the home folder.
    static std::filesystem::path Folder(std::string_view key, std::string_view fallbackName);
    // The folder the key names in the user-dirs file; nothing when the file is missing, does not name it, names
    // it with a value that is no absolute path or "$HOME/...", or switches it off ("$HOME" alone).
    static std::optional<std::filesystem::path> Lookup(std::string_view key);
    // Reads one user-dirs file, for Lookup and tests.
    static std::optional<std::filesystem::path> LookupIn(const std::filesystem::path& file, std::string_view key);
    // $HOME, else "/".
    static std::filesystem::path Home();
    // Where the user-dirs file is.
    static std::filesystem::path ConfigFile();
};

}  // namespace devices
