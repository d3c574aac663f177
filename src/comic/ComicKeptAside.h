#pragma once
// What a comic read from a file holds that this app does not show: pages whose layout it does not know (a comic
// made by a newer version) with their panel records, and photos it did not decode (over the comic's budget).
// The screens never see them; the comic's file form puts them back where they stood, so that a save loses or
// moves nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "comic/ComicPanelData.h"
#include "comic/EComicLayouts.h"

class ComicData;

class ComicKeptAside {
public:
    // The pages from the first one of an unknown layout to the last one (known pages between them included, since
    // where their records start cannot be told), as the file holds them, and the panel records they own.
    size_t page = 0;  // how many shown pages come before them
    std::vector<EComicLayouts> layouts;
    std::vector<std::optional<std::vector<uint8_t>>> thumbnails;
    std::vector<std::shared_ptr<ComicPanelData>> records;
    // Photos not decoded, with the record they belong to; a record that has a new photo since drops its old one.
    std::vector<std::pair<std::shared_ptr<ComicPanelData>, std::vector<uint8_t>>> photos;

    bool empty() const { return layouts.empty() && photos.empty(); }

    // Moves the pages of unknown layout out of `comic`. `panelCounts` holds, for each page, how many panel records
    // it owns, or nothing when its layout is unknown. Records are shared out as far as they go: the pages before
    // the unknown ones from the first record on, the pages after them from the last record back, and what lies
    // between belongs to the unknown pages. Returns the number of pages moved out.
    size_t TakeUnknownPages(ComicData& comic, const std::vector<std::optional<int>>& panelCounts);
    // Moves a record's photo out of the document; the record then counts as one without a photo.
    void TakePhoto(const std::shared_ptr<ComicPanelData>& record);

    // The comic as its file holds it: a copy of `comic` with the pages put back before shown page `page` (or at
    // the end when there are fewer pages now), their records before panel record `recordIndex`, and the photos
    // put back into the records that have none. The copy shares every other record with `comic`.
    ComicData FileForm(const ComicData& comic, size_t recordIndex) const;

    // Wipes the bytes of the photos and thumbnails kept here and forgets everything.
    void Clear();
};
