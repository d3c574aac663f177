/*
 * Finds the orientation a photo records and rearranges its decoded pixels to match. JpegExif walks
 * the JPEG's segments to the Exif block and returns a view into the caller's bytes, FromExif looks
 * for the tag in that block's first directory, and Apply moves the pixels. Lengths and offsets
 * come from the file and are checked against the data before use; what does not fit ends as an
 * empty span or kUpright.
 */
#include "platform/graphics/ImageOrientation.h"

#include <cstring>
#include <utility>

namespace graphics {

namespace {
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

uint16_t Read16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}
uint32_t Read32(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
}  // namespace

std::span<const uint8_t> ImageOrientation::JpegExif(std::span<const uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xff || jpeg[1] != 0xd8)
        return {};
    // Markers follow the start of image one after another until the scan starts; each says its own length.
    for (size_t pos = 2; pos + 4 <= jpeg.size();) {
        if (jpeg[pos] != 0xff)
            return {};
        const uint8_t marker = jpeg[pos + 1];
        // A marker may be preceded by extra 0xff fill bytes; stepping one byte makes the next 0xff
        // the marker's prefix.
        if (marker == 0xff) {
            ++pos;
            continue;
        }
        if (marker == 0xda || marker == 0xd9)
            return {};
        // The length is big-endian and counts its own two bytes but not the marker's: 00 10 means
        // 16, so the next marker is 18 bytes on.
        const size_t length = size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
        if (length < 2 || pos + 2 + length > jpeg.size())
            return {};
        const uint8_t* body = jpeg.data() + pos + 4;
        // The 8 bytes taken off are the length field and the six-byte identifier. APP1 segments
        // with another identifier are passed over like any other segment.
        if (marker == 0xe1 && length >= 8 && std::memcmp(body, "Exif\0\0", 6) == 0)
            return {body + 6, length - 8};
        pos += 2 + length;
    }
    return {};
}

int ImageOrientation::FromExif(std::span<const uint8_t> tiff) {
    if (tiff.size() < 8)
        return kUpright;
    bool big;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        big = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        big = true;
    else
        return kUpright;
    if (Read16(tiff.data() + 2, big) != 42)
        return kUpright;
    const uint32_t ifd = Read32(tiff.data() + 4, big);
    // Leaves room for the two-byte entry count. The subtraction cannot wrap, as at least 8 bytes
    // are known to be there.
    if (ifd > tiff.size() - 2)
        return kUpright;
    const size_t count = Read16(tiff.data() + ifd, big);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + i * 12;
        // The entry count is the file's own claim, so each 12-byte entry is checked before it is
        // read.
        if (entry + 12 > tiff.size())
            return kUpright;
        const uint8_t* e = tiff.data() + entry;
        if (Read16(e, big) != kOrientationTag)
            continue;
        if (Read16(e + 2, big) != kShortType || Read32(e + 4, big) < 1)
            return kUpright;
        // A short sits in the first two bytes of the four-byte value field in either byte order.
        // Read as 32 bits, the big-endian 00 06 00 00 would not give 6.
        const int value = Read16(e + 8, big);
        return value >= 1 && value <= 8 ? value : kUpright;
    }
    return kUpright;
}

void ImageOrientation::Apply(DecodedImage& image, int orientation) {
    if (orientation < 2 || orientation > 8 || image.pixels.empty())
        return;
    const int w = image.width, h = image.height;
    const bool swap = SwapsSides(orientation);
    const int outW = swap ? h : w, outH = swap ? w : h;
    // Where output pixel (X, Y) comes from, with rows counted from the top as the orientations are defined.
    auto source = [&](int X, int Y) {
        // With orientation 6, a 4 x 3 picture becomes 3 x 4 and its top left pixel comes from (0,
        // 2), the stored bottom left: a quarter turn clockwise.
        switch (orientation) {
            case 2:
                return std::pair{w - 1 - X, Y};
            case 3:
                return std::pair{w - 1 - X, h - 1 - Y};
            case 4:
                return std::pair{X, h - 1 - Y};
            case 5:
                return std::pair{Y, X};
            case 6:
                return std::pair{Y, h - 1 - X};
            case 7:
                return std::pair{w - 1 - Y, h - 1 - X};
            default:
                return std::pair{w - 1 - Y, X};
        }
    };
    // The pixels are stored bottom row first; along an output row the source index moves by a fixed step.
    auto index = [&](std::pair<int, int> p) { return int64_t(h - 1 - p.second) * w + p.first; };
    // For that 4 x 3 picture, source(0, 0) has index 0 and source(1, 0) index 4, so the first
    // output row reads 0, 4, 8. An output one pixel wide has no second pixel to measure and needs
    // no step.
    const int64_t step = outW > 1 ? index(source(1, 0)) - index(source(0, 0)) : 0;
    std::vector<engine::Color32> out(image.pixels.size());
    for (int Y = 0; Y < outH; ++Y) {
        engine::Color32* row = out.data() + size_t(outH - 1 - Y) * outW;
        int64_t i = index(source(0, Y));
        for (int X = 0; X < outW; ++X, i += step)
            row[X] = image.pixels[size_t(i)];
    }
    image.width = outW;
    image.height = outH;
    image.pixels = std::move(out);
}

}  // namespace graphics
