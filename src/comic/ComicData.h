#pragma once
// One comic: its page layouts, one panel record per panel of every page (in page order), comic-wide music and
// colour set, the camera calibration of the last photo and the cover record. Only list bookkeeping lives here;
// the comic manager builds, stores and shows comics.
//
// Page k owns the panel records from the sum of the panel counts of pages 0..k-1 on. The comic manager keeps
// `layoutThumbnails` parallel to `layouts` and `panelList` as long as the layouts' panel counts add up to.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comic/ComicFileData.h"
#include "comic/ComicKeptAside.h"
#include "comic/ComicLayout.h"
#include "comic/ComicPanelData.h"
#include "comic/EColors.h"
#include "comic/EComicLayouts.h"
#include "comic/EComicMusic.h"
#include "comic/EPremadeStory.h"
#include "platform/engine/Color.h"
#include "platform/serialization/ListShape.h"

class ComicData {
public:
    std::vector<std::shared_ptr<ComicPanelData>> panelList;
    engine::Color backgroundColor = engine::Color::white();  // not stored; from the colour set's main colour
    engine::Color subtitleColor = engine::Color::white();    // not stored; from its secondary colour
    float timeStarted = -1;                                  // not stored; engine clock when editing began
    EComicMusic backgroundMusic = EComicMusic::None;
    EColors colorSet = EColors::ColorSet0;
    std::vector<EComicLayouts> layouts;
    std::vector<std::optional<std::vector<uint8_t>>> layoutThumbnails;  // one PNG (or null) per page
    int32_t analyticsStoryId = 200;
    float rotationData = 0;    // radians
    int32_t cameraX = 0;       // camera image width at the last photo
    int32_t cameraY = 0;       // and height
    float cameraRotation = 0;  // radians, the picture materials' "_Rotation"
    float cameraScale = 0;     // the picture materials' "_Scale"
    std::shared_ptr<ComicFileData> coverData = std::make_shared<ComicFileData>();
    ComicKeptAside keptAside;  // what the file holds and the app does not show; written back with the comic

    // Capacity and change count of the three lists as the file records them.
    serialization::ListShape panelListShape;
    serialization::ListShape layoutsShape;
    serialization::ListShape layoutThumbnailsShape;

    // Fields of the cover record, read and written through the comic.
    bool draft() const { return coverData->isDraft; }
    void SetDraft(bool value) { coverData->isDraft = value; }
    bool storyStarter() const { return coverData->storyStarter; }
    void SetStoryStarter(bool value) { coverData->storyStarter = value; }
    EPremadeStory storyStarterIndex() const { return coverData->storyStarterIndex; }
    void SetStoryStarterIndex(EPremadeStory value) { coverData->storyStarterIndex = value; }
    const std::optional<std::string>& storyName() const { return coverData->storyName; }
    void SetStoryName(std::optional<std::string> value) { coverData->storyName = std::move(value); }
    const std::optional<std::string>& fileName() const { return coverData->fileName; }
    void SetFileName(std::optional<std::string> value) { coverData->fileName = std::move(value); }

    // Appends a page: its layout, a null thumbnail and `layout.panelCount` new panel records.
    void AddLayout(EComicLayouts layoutType, const ComicLayout& layout);
    // Appends a panel record with its defaults and returns it.
    std::shared_ptr<ComicPanelData> AddPanel();
    // Inserts a panel record with its defaults at `index` (0 .. panel count) and returns it.
    std::shared_ptr<ComicPanelData> AddPanelAt(size_t index);
    // Changes the layout of page `index`; panel records and thumbnails are the comic manager's to adjust.
    void ReplaceLayout(size_t index, EComicLayouts layout);
    // Clears every panel record and empties the pages (and what is kept aside), wiping photo and thumbnail bytes
    // first; the music goes back to none and `timeStarted` to the engine clock. Colour set, story id, camera
    // values and cover stay.
    void Clear();
};
