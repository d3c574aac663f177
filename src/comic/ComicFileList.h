#pragma once
// The list of all saved comics, oldest first, as the comic list file holds it.
#include <memory>
#include <vector>

#include "comic/ComicFileData.h"
#include "platform/serialization/ListShape.h"

struct ComicFileList {
    std::vector<std::shared_ptr<ComicFileData>> entries;
    serialization::ListShape shape;  // capacity and change count as the file records them
};
