#pragma once
// Helpers on stickers.
#include "comic/ISticker.h"
#include "comic/Sticker.h"

class StickerExtension {
public:
    // A field-by-field copy of any sticker (its identifier included) that can be changed freely.
    static Sticker GetEditableCopy(const ISticker& aSticker);
};
