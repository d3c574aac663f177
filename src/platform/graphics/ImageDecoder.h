#pragma once
// Decodes PNG, JPEG or SVG bytes, telling the format from the bytes, and registers the texture and sprite
// loaders so that Resources::Load<Texture2D>("art/stickers/Pow") finds content/art/stickers/Pow.{png,jpg,svg}.
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/DecodedImage.h"

namespace graphics {

class ImageDecoder {
public:
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
    // Idempotent; hosts call it at start-up (loaders survive engine resets).
    static void RegisterLoaders();
};

}  // namespace graphics
