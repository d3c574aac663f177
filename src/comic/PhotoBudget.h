#pragma once
// The decoding budget of one comic's photos. Each stored photo's size is read from its header before anything is
// decoded; photos are taken in record order while their pixels fit in ComicLimits::MAX_PIXELS, and the rest are
// set aside undecoded (the comic file keeps them), so that a crafted comic cannot make the app decode gigabytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "comic/ComicData.h"

class PhotoBudget {
public:
    struct Size {
        int64_t width = 0;
        int64_t height = 0;
    };

    // The size a photo decodes to, read from its PNG or JPEG header; width and height 0 when the bytes are of
    // another kind or their header cannot be read.
    static Size SizeOf(std::span<const uint8_t> bytes);
    // What decoding the photo may cost: its pixels, or the most any decoder makes when its size is not known.
    static int64_t CostOf(std::span<const uint8_t> bytes);

    // Keeps the photos of the first `recordsShown` panel records within the budget and sets the others aside in
    // `comic.keptAside`, each with a warning. Returns the pixels of the photos kept.
    static int64_t Apply(ComicData& comic, size_t recordsShown);
};
