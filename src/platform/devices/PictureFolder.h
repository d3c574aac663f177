#pragma once
// The user's pictures on the desktop: the pictures folder (XDG_PICTURES_DIR from the user-dirs file, else
// ~/Pictures) and the folders inside it, listed for a child to browse. The folder is only ever read: nothing in
// it is made, moved, changed or deleted.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace devices {

class PictureFolder {
public:
    struct SEntry {
        std::filesystem::path path;
        bool isFolder = false;
        // Last change, in nanoseconds of the file clock; what "newest first" goes by.
        int64_t modified = 0;
        uint64_t size = 0;
        std::string name() const { return path.filename().string(); }
    };

    // The pictures folder (it may not exist).
    static std::filesystem::path Root();
    // The folders and pictures in `folder`, folders first, each newest first (then by name); hidden ones and
    // files that are no pictures by their names are left out. Empty, with the reason in `error`, when the folder
    // cannot be read.
    static std::vector<SEntry> List(const std::filesystem::path& folder, std::string& error);
    // Whether `folder` is `root` or inside it, by name (so a child never browses out of the pictures folder).
    static bool IsWithin(const std::filesystem::path& folder, const std::filesystem::path& root);
};

}  // namespace devices
