#pragma once
// JPEG decoding with libjpeg; errors are reported, never fatal.
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/DecodedImage.h"

namespace graphics {

class JpegCodec {
public:
    static bool IsJpeg(std::span<const uint8_t> bytes);
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
};

}  // namespace graphics
