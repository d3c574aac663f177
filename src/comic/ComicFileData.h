#pragma once
// The cover and list record of a comic: its id, title, own file path, cover thumbnail, story-starter origin and
// draft state. The comic list holds these records, and a loaded comic shares its record with the list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comic/EPremadeStory.h"

class ComicFileData {
public:
    int32_t id = 0;
    std::optional<std::vector<uint8_t>> image;  // PNG cover thumbnail, 516 x 738, RGB
    std::optional<std::string> storyName;       // the title; for story starters the story's identifier
    std::optional<std::string> fileName;        // full path: data folder + "/comic_" + id + ".data"
    bool storyStarter = false;
    EPremadeStory storyStarterIndex = static_cast<EPremadeStory>(0);
    bool isDraft = true;  // until the comic has been rendered to a video once

    bool operator==(const ComicFileData&) const = default;
};
