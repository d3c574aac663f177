#pragma once
// A comic's own file ("comic_<id>.data" in the data folder): one MS-NRBF stream of the ComicData.
#include <filesystem>
#include <memory>

#include "comic/ComicData.h"

class ComicFile {
public:
    // Writes the comic beside the old file and renames it over, so a crash never leaves half a comic.
    // Returns false (and logs why) when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const ComicData& comic);
    // Reads a comic; bytes after the stream's end record are ignored. Throws serialization::FormatError when the
    // file cannot be read or holds no comic.
    static std::shared_ptr<ComicData> Read(const std::filesystem::path& path);
};
