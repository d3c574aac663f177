#pragma once
// The comic list file ("comics.dat" in the data folder): one MS-NRBF stream of the list of ComicFileData.
#include <filesystem>

#include "comic/ComicFileList.h"

class ComicListFile {
public:
    // Writes the list beside the old file and renames it over. Returns false (and logs why) on failure.
    static bool Write(const std::filesystem::path& path, const ComicFileList& list);
    // Throws serialization::FormatError when the file cannot be read or holds no comic list.
    static ComicFileList Read(const std::filesystem::path& path);
};
