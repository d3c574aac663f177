// Feeds arbitrary bytes to the JPEG decoder: it must reject or decode, never crash; a decoded image has
// one pixel per width x height.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/graphics/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::DecodedImage image;
    std::string error;
    std::span<const uint8_t> bytes(data, size);
    graphics::JpegCodec::IsJpeg(bytes);
    if (!graphics::JpegCodec::Decode(bytes, image, error))
        return 0;
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        std::abort();
    return 0;
}
