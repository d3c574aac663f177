#pragma once
// SVG rasterising with librsvg, at the document's own size or at a requested one.
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/DecodedImage.h"

namespace graphics {

class SvgCodec {
public:
    static bool IsSvg(std::span<const uint8_t> bytes);
    // The document's size in pixels (from width/height or the view box); false when it cannot be parsed.
    static bool GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);
    // Rasterises at width x height (0 x 0: the document's size), scaled to fit and centred.
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int width = 0,
                       int height = 0);
};

}  // namespace graphics
