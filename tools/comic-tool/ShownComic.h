#pragma once
// A saved comic shown by a comic manager of its own, as the app shows it, in a private scratch data folder that
// goes with it, so that drawing or printing a comic never touches the app's own comics.
#include <filesystem>
#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "comic/ComicData.h"

class ComicBook;

class ShownComic {
public:
    // Reads the comic file (a clear FormatError for a file that is no comic) and builds its views, which take
    // their first ticks. The scratch folder is "<temporary folder>/<prefix>XXXXXX".
    ShownComic(const std::filesystem::path& file, const std::string& prefix);
    ~ShownComic();
    ShownComic(const ShownComic&) = delete;
    ShownComic& operator=(const ShownComic&) = delete;

    // The comic's views; nullptr when the comic manager could not build them.
    ComicBook* book() const;
    // The comic as the comic manager loaded it (as read, when it could not).
    const ComicData& comic() const;

private:
    std::shared_ptr<ComicData> mComic;
    std::unique_ptr<ScratchFolder> mScratch;
};
