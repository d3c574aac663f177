#pragma once
// Turning picture files and PNG bytes into textures and sprites, and resampling a texture to another size.
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"

class TextureUtils {
public:
    enum class ImageFilterMode { Nearest = 0, Biliner = 1, Average = 2 };

    // Nullptr for an empty path or a file that is missing or no picture; otherwise a sprite of the whole picture.
    static graphics::Sprite* LoadNewSprite(const std::string& filePath, float pixelsPerUnit);
    // Nullptr when no file exists at the path (nothing is read) or its bytes are no PNG or JPEG picture.
    static graphics::Texture2D* LoadTexture(const std::string& filePath);
    // A sprite covering the whole texture, pivot at the lower-left corner.
    static graphics::Sprite* ToSprite(graphics::Texture2D* texture, float pixelsPerUnit);
    // A sprite of stored PNG bytes (a page thumbnail), or nullptr when they do not decode.
    static graphics::Sprite* SpriteFromPng(std::span<const uint8_t> png, float pixelsPerUnit);
    // A new width x height RGBA texture resampled from the source. Positions past the source's last column or
    // row (when enlarging) read that last column or row.
    static graphics::Texture2D* ResizeTexture(graphics::Texture2D* pSource, ImageFilterMode pFilterMode, int width,
                                              int height);
};
