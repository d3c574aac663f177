#pragma once
// WebP decoding with libwebp, straight at a smaller size when one is asked for (the decoder scales as it goes,
// so a large picture never exists at full size). Animated files are refused.
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/DecodedImage.h"

namespace graphics {

class WebpCodec {
public:
    static bool IsWebp(std::span<const uint8_t> bytes);
    // The size the header claims, without decoding; false when the header cannot be read.
    static bool GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);
    // Decodes at width x height (0 x 0: the file's own size).
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int width = 0,
                       int height = 0);
};

}  // namespace graphics
