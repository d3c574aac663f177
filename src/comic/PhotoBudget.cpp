/*
 * Reads a photo's width and height from its PNG or JPEG header bytes and decides from them which
 * photos of a comic are kept. Apply walks the shown panel records, gets each photo's price in
 * pixels from CostOf, and either adds it to the running total or hands the record to keptAside.
 * CostOf asks SizeOf, which tells the formats apart and leaves JPEG to JpegSize.
 */
#include "comic/PhotoBudget.h"

#include <algorithm>
#include <string>

#include "comic/ComicLimits.h"
#include "platform/engine/Debug.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Texture.h"

namespace {

uint32_t Big32(const uint8_t* p) {
    // High byte first: 00 00 04 00 gives 1024. The casts matter, since shifting a plain int by 24
    // could run into its sign bit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t Big16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// A JPEG's size is in its start-of-frame segment (markers C0 to CF, except C4, C8 and CC, which are others).
PhotoBudget::Size JpegSize(std::span<const uint8_t> b) {
    size_t pos = 2;
    while (pos + 4 <= b.size() && b[pos] == 0xFF) {
        const uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {
            ++pos;  // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;  // a marker without a segment
            continue;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        const size_t length = Big16(&b[pos + 2]);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the length come a precision byte, the height and then the width, so a length below
        // 7 cannot hold both.
        if (frame && length >= 7 && pos + 9 <= b.size())
            return {Big16(&b[pos + 7]), Big16(&b[pos + 5])};
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            break;  // the image data comes before any frame: not a JPEG this app reads
        pos += 2 + length;
    }
    return {};
}

}  // namespace

PhotoBudget::Size PhotoBudget::SizeOf(std::span<const uint8_t> b) {
    // A PNG's first chunk is its header: length, "IHDR", width, height.
    if (graphics::PngCodec::IsPng(b)) {
        // 24 bytes reach the end of the height: 8 signature, 4 length, 4 type, 4 width, 4 height.
        if (b.size() >= 24 && std::equal(b.begin() + 12, b.begin() + 16, "IHDR"))
            return {Big32(&b[16]), Big32(&b[20])};
        return {};
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8)
        return JpegSize(b);
    return {};
}

int64_t PhotoBudget::CostOf(std::span<const uint8_t> bytes) {
    const Size size = SizeOf(bytes);
    if (size.width <= 0 || size.height <= 0)
        return graphics::Texture::kMaxPixels;
    return size.width * size.height;
}

int64_t PhotoBudget::Apply(ComicData& comic, size_t recordsShown) {
    int64_t taken = 0;
    const size_t shown = std::min(recordsShown, comic.panelList.size());
    for (size_t r = 0; r < shown; ++r) {
        const auto& record = comic.panelList[r];
        if (!record || !record->HasPhoto())
            continue;
        const int64_t cost = CostOf(*record->pixels);
        // A refused photo leaves the total alone, so a smaller one later may still fit: with 30
        // left, 40 is refused and a following 20 is kept.
        if (cost <= ComicLimits::MAX_PIXELS - taken) {
            taken += cost;
            continue;
        }
        const Size size = SizeOf(*record->pixels);
        const std::string described =
            size.width > 0 ? " (" + std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels)"
                           : " (of a size its header does not tell)";
        engine::Debug::LogWarning("Comic " + std::to_string(comic.coverData->id) + ": the photo of panel record " +
                                  std::to_string(r) + described + " is not shown: one comic's photos decode to " +
                                  std::to_string(ComicLimits::MAX_PIXELS) + " pixels at most, and " +
                                  std::to_string(taken) + " are taken. The comic file keeps it.");
        comic.keptAside.TakePhoto(record);
    }
    return taken;
}
