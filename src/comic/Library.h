#pragma once
// Where the app's stickers are reachable from anywhere; start-up fills it once from the sticker library.
#include <memory>
#include <span>

#include "comic/StickerLibrary.h"

class Library {
public:
    // Holds the library's list as `Stickers()`; the library stays shared with its other holders.
    static void Init(std::shared_ptr<const StickerLibrary> aStickers);
    static std::span<const Sticker> Stickers();
    static const std::shared_ptr<const StickerLibrary>& Asset();
};
