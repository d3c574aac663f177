#pragma once
// The user's well-known folders as the desktop names them in ~/.config/user-dirs.dirs (XDG_VIDEOS_DIR,
// XDG_DOCUMENTS_DIR, ...), with the usual folder in the home folder when the file does not name one.
#include <filesystem>
#include <string_view>

namespace devices {

class UserDirs {
public:
    static constexpr std::string_view kVideos = "XDG_VIDEOS_DIR";
    static constexpr std::string_view kDocuments = "XDG_DOCUMENTS_DIR";

    // $HOME, or "/" when it is not set.
    static std::filesystem::path Home();
    // The folder the user-dirs file gives for `key` ("$HOME/..." or an absolute path in double quotes), else
    // "~/<fallback>". A folder set to "$HOME" alone (switched off) or to a relative path counts as not given.
    // It may not exist yet.
    static std::filesystem::path Folder(std::string_view key, std::string_view fallback);
};

}  // namespace devices
