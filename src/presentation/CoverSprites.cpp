/*
 * Swaps the cover on an image: the old sprite and its texture are destroyed, then the new bytes
 * are checked and decoded. The image owns its sprite, so one shared with another image must not be
 * put on it.
 */
#include "presentation/CoverSprites.h"

#include <algorithm>
#include <iterator>

#include "camera/TextureUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Texture2D.h"

namespace {

// Covers are stored as PNG; anything else is not handed to the decoder at all.
bool IsPng(const std::optional<std::vector<uint8_t>>& bytes) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first, so the comparison cannot run past short data; the 8 signature
    // bytes alone are refused too.
    return bytes && bytes->size() > sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes->begin());
}

}  // namespace

bool CoverSprites::Show(ui::Image* image, const std::optional<std::vector<uint8_t>>& png, float pixelsPerUnit) {
    if (!image)
        return false;
    if (graphics::Sprite* old = image->sprite()) {
        image->SetSprite(nullptr);
        if (graphics::Texture2D* texture = old->texture())
            engine::Object::Destroy(texture);
        engine::Object::Destroy(old);
    }
    graphics::Sprite* sprite = IsPng(png) ? TextureUtils::SpriteFromPng(*png, pixelsPerUnit) : nullptr;
    image->SetSprite(sprite);
    image->gameObject()->SetActive(sprite != nullptr);
    return sprite != nullptr;
}
