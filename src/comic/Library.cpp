/*
 * Keeps one shared pointer in a function-local static; Init replaces it, and until then Stickers
 * gives an empty span and Asset a null pointer.
 */
#include "comic/Library.h"

namespace {
std::shared_ptr<const StickerLibrary>& Held() {
    static std::shared_ptr<const StickerLibrary> library;
    return library;
}
}  // namespace

void Library::Init(std::shared_ptr<const StickerLibrary> aStickers) {
    Held() = std::move(aStickers);
}

std::span<const Sticker> Library::Stickers() {
    const auto& held = Held();
    if (!held)
        return {};
    return held->list;
}

const std::shared_ptr<const StickerLibrary>& Library::Asset() {
    return Held();
}
