/*
 * Passes a sprite on to the sticker's image component and ignores the call when none is set.
 */
#include "presentation/StickerElement.h"

#include "platform/engine/ReferenceMap.h"

void StickerElement::SetStickerImage(graphics::Sprite* sprite) {
    if (image)
        image->SetSprite(sprite);
}

void StickerElement::RemapReferences(engine::ReferenceMap& map) {
    map(image);
    engine::Behaviour::RemapReferences(map);
}
