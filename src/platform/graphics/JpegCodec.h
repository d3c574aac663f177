#pragma once
// JPEG decoding and encoding with libjpeg; errors are reported, never fatal.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class JpegCodec {
public:
    static bool IsJpeg(std::span<const uint8_t> bytes);
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
    // JPEG bytes (baseline, 4:2:0 chroma) of an opaque picture at its own size; alpha is ignored. Empty, with the
    // reason in `error`, when the picture is empty or libjpeg fails.
    static std::vector<uint8_t> Encode(const Surface& picture, int quality, std::string& error);
};

}  // namespace graphics
