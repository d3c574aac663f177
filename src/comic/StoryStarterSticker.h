#pragma once
// A sticker that a story starter places on a panel; position panel-relative as for bubbles.
#include "comic/EStickerList.h"
#include "platform/engine/Vector2.h"

struct StoryStarterSticker {
    EStickerList sticker = EStickerList::Sparkle;
    engine::Vector2 position{0.5f, 0.5f};
    float scale = 0.5f;
    float rotation = 0;  // degrees
};
