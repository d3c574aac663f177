/*
 * Empties a panel record or adds a sticker to it, keeping the list shapes informed.
 */
#include "comic/ComicPanelData.h"

#include <cstring>

void ComicPanelData::Clear() {
    // Unlike a memset just before the memory is freed, explicit_bzero is not optimised away.
    if (pixels && !pixels->empty())
        explicit_bzero(pixels->data(), pixels->size());
    pixels.reset();
    soundEffect = EPanelSound::None;
    stickerList.clear();
    stickerListShape.OnChange();
    narrationList.clear();
    narrationListShape.OnChange();
}

std::shared_ptr<StickerData> ComicPanelData::AddSticker() {
    stickerListShape.OnAdd(stickerList.size());
    return stickerList.emplace_back(std::make_shared<StickerData>());
}
