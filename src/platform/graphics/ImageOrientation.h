#pragma once
// How a photo must be turned to look upright: the EXIF orientations 1 (as stored) to 8 that cameras and phones
// record instead of turning the pixels themselves, read from a JPEG's Exif block and applied to decoded pixels.
#include <cstdint>
#include <span>

#include "platform/graphics/DecodedImage.h"

namespace graphics {

class ImageOrientation {
public:
    static constexpr int kUpright = 1;

    // The TIFF block of a JPEG's "Exif" APP1 segment, empty when the file has none.
    static std::span<const uint8_t> JpegExif(std::span<const uint8_t> jpeg);
    // The orientation a TIFF (Exif) block records; kUpright when it records none or cannot be read.
    static int FromExif(std::span<const uint8_t> tiff);
    // Whether the orientation turns the picture on its side, so that its width and height swap.
    static bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
    // Turns and mirrors the pixels so that they show what the orientation says; other values change nothing.
    static void Apply(DecodedImage& image, int orientation);
};

}  // namespace graphics
