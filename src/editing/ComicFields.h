#pragma once
// The values one change of a comic touched, before or after it: a field is set only when the change touched it.
// The stickers and bubbles of a panel are kept as the record's own entries (entries are never changed once made,
// only replaced), so the before and after of a step share every entry the step did not touch.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comic/EColors.h"
#include "comic/EComicMusic.h"
#include "comic/EFilter.h"
#include "comic/EPanelSound.h"
#include "comic/NarrationData.h"
#include "comic/StickerData.h"

// A panel's stickers and bubbles, in the record's order, and the order they are drawn in.
struct PanelElements {
    std::vector<std::shared_ptr<StickerData>> stickers;
    std::vector<std::shared_ptr<NarrationData>> bubbles;
    // The shown elements bottom first: i for stickers[i], -1 - i for bubbles[i]. Empty: the stickers, then the
    // bubbles, as a panel view draws them.
    std::vector<int> order;

    // The same stickers, bubbles and drawing order, entry by entry.
    bool operator==(const PanelElements& other) const;
    // The same stickers and bubbles, whatever the drawing order.
    bool SameRecords(const PanelElements& other) const;
};

struct ComicFields {
    std::optional<PanelElements> elements;
    std::optional<EPanelSound> sound;
    std::optional<EFilter> filter;
    std::optional<EColors> colorSet;
    std::optional<std::optional<std::string>> title;
    std::optional<EComicMusic> music;

    bool empty() const { return !elements && !sound && !filter && !colorSet && !title && !music; }
    // What of `after` differs from `before`, for both of them: the before and after of a change.
    static std::pair<ComicFields, ComicFields> Changes(const ComicFields& before, const ComicFields& after);
};
