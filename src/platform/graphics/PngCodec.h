#pragma once
// PNG decoding (libspng) and a fast encoder: libdeflate at a low level with the Sub filter.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/graphics/DecodedImage.h"

namespace graphics {

class PngCodec {
public:
    static bool IsPng(std::span<const uint8_t> bytes);
    // False with the reason in `error` for a corrupt, truncated or oversized file; nothing is allocated for
    // a header whose size breaks Texture::kMaxDimension / kMaxPixels.
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
    // `pixels` is width * height, bottom row first; with `alpha` false the file is RGB.
    static std::vector<uint8_t> Encode(const engine::Color32* pixels, int width, int height, bool alpha, int level = 1);
};

}  // namespace graphics
