// Feeds arbitrary bytes to the SVG rasteriser, at the document's size and at a small fixed one: it must
// reject or rasterise, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/engine/LeakSuppressions.h"
#include "platform/graphics/SvgCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    graphics::SvgCodec::IsSvg(bytes);
    int width = 0, height = 0;
    std::string error;
    graphics::DecodedImage image;
    // Only documents of a modest size are rasterised at their own size, so one input cannot ask for gigabytes.
    if (graphics::SvgCodec::GetSize(bytes, width, height, error) && width > 0 && height > 0 &&
        static_cast<int64_t>(width) * height <= 1024 * 1024) {
        if (graphics::SvgCodec::Decode(bytes, image, error) &&
            image.pixels.size() != static_cast<size_t>(image.width) * image.height)
            std::abort();
    }
    graphics::SvgCodec::Decode(bytes, image, error, 64, 48);
    return 0;
}
