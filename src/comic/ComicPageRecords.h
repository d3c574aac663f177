#pragma once
// One page of a comic as the document holds it: its layout, its thumbnail and the panel records it owns. What
// taking a page out of a comic keeps, and what putting it back needs.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "comic/ComicPanelData.h"
#include "comic/EComicLayouts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct ComicPageRecords {
    EComicLayouts layout = EComicLayouts::Layout1;
    std::optional<std::vector<uint8_t>> thumbnail;
    std::vector<std::shared_ptr<ComicPanelData>> records;  // fewer than the layout's panels: new ones fill up
    // The page stood before the pages kept aside (of layouts this version does not know).
    bool beforeKeptPages = false;
    // The page's view as TakePage took it out of the comic (out of every parent, its panels still on these records),
    // for InsertPage to show again as it was; none: InsertPage builds the view. Whoever keeps the page destroys it.
    engine::Ref<engine::GameObject> view;
};
