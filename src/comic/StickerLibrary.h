#pragma once
// The sticker catalogue: an ordered list in which position i holds the sticker of kind i (EStickerList value i),
// so a placed sticker stores its position and gets its kind back from it.
#include <vector>

#include "comic/Sticker.h"

struct StickerLibrary {
    std::vector<Sticker> list;

    // The sticker at `index`, or nullptr when the index is outside the list.
    const Sticker* At(int index) const {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
    }
};
