// Feeds arbitrary bytes to the decoder of pictures from the computer (PNG, JPEG with its Exif orientation, WebP,
// HEIC): it must refuse or decode, never crash, and a decoded picture always fills the frame it was asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/graphics/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::DecodedImage image;
    const graphics::PictureFit fit{64, 48, 0.5f};
    const auto result = graphics::PictureDecoder::Decode(std::span<const uint8_t>(data, size), fit, image);
    if (result && (image.width != fit.width || image.height != fit.height ||
                   image.pixels.size() != size_t(fit.width) * fit.height))
        std::abort();
    if (!result && result.detail.empty())
        std::abort();
    return 0;
}
