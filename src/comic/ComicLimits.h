#pragma once
// What the app lets a child make in one comic. A comic read from a file is held to the same, so that a damaged or
// crafted file can never make the app build, lay out or decode more than it would for a comic of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "comic/ComicData.h"

class ComicLimits {
public:
    static constexpr int MAX_PAGES = 4;       // the layout editor's page limit, the cover included
    static constexpr int TEXT_LIMIT = 120;    // characters of a title or of a bubble's text
    static constexpr int MAX_STICKERS = 300;  // on one panel
    static constexpr int MAX_BUBBLES = 100;   // on one panel
    static constexpr int MAX_RECORDS = 24;    // panel records of one comic: 4 pages of 6 panels
    // Decoded photo pixels of one comic: 4 pages of 6 panels of Full HD camera photos (49.8 million) fit, with
    // room over the 21 photos the biggest comic the app makes has.
    static constexpr int64_t MAX_PIXELS = 50'000'000;

    // Cuts a comic read from a file down to the limits: pages beyond MAX_PAGES, the panel records no kept page
    // shows (when pages were cut or there are more than MAX_RECORDS), stickers and bubbles beyond the per-panel
    // limits, and texts beyond TEXT_LIMIT characters. `recordsShown` is how many panel records the first MAX_PAGES
    // pages hold. Logs a warning for each kind of cut; returns whether anything was cut.
    static bool CutToLimits(ComicData& comic, size_t recordsShown);

    // Cuts a text to TEXT_LIMIT characters; true when it was longer.
    static bool CutText(std::optional<std::string>& text);
    // The length in bytes of the first `limit` characters of UTF-8 `text`.
    static size_t PrefixBytes(const std::string& text, size_t limit);
};
