// Feeds arbitrary bytes to the PNG decoder: it must reject or decode, never crash or over-allocate; what it
// decodes must survive an encode and decode unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/graphics/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::DecodedImage image;
    std::string error;
    if (!graphics::PngCodec::Decode(std::span<const uint8_t>(data, size), image, error))
        return 0;
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        std::abort();
    const auto png = graphics::PngCodec::Encode(image.pixels.data(), image.width, image.height, true);
    graphics::DecodedImage again;
    if (!graphics::PngCodec::Decode(png, again, error) || again.pixels != image.pixels)
        std::abort();
    return 0;
}
