#pragma once
// One sticker placed on a panel: its picture, its position in the sticker library and its kind.
#include "comic/EStickerList.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

class StickerElement : public engine::Behaviour {
public:
    engine::Ref<ui::Image> image;
    int index = 0;  // position in the sticker library
    EStickerList type = EStickerList::Not_Set;

    graphics::Sprite* StickerImage() const { return image ? image->sprite() : nullptr; }
    void SetStickerImage(graphics::Sprite* sprite);

    void RemapReferences(engine::ReferenceMap& map) override;
};
