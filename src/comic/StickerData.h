#pragma once
// One sticker placed on a panel: where it sits in the panel's picture area, how it is scaled and turned, and
// which sticker of the sticker library it shows.
#include <cstdint>

class StickerData {
public:
    float positionX = 0;
    float positionY = 0;
    float scaleX = 0;  // a new sticker is placed at 0.5
    float scaleY = 0;
    float rotation = 0;   // degrees about the axis facing the viewer
    int32_t sticker = 0;  // position in the sticker library, equal to its EStickerList value

    bool operator==(const StickerData&) const = default;
};
