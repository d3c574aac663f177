#pragma once
// HEIC and HEIF decoding (the pictures phones take) with libheif. The picture comes out upright: the file's own
// rotation and mirroring are applied. When a smaller picture will do, the thumbnail the phone stored beside the
// photo is used if it is large enough.
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/DecodedImage.h"

namespace graphics {

class HeifCodec {
public:
    static bool IsHeif(std::span<const uint8_t> bytes);
    // The size of the main picture, upright, without decoding it; false when the file cannot be read.
    static bool GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);
    // Decodes the main picture, or a stored thumbnail that is at least minWidth x minHeight when those are given.
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int minWidth = 0,
                       int minHeight = 0);
};

}  // namespace graphics
