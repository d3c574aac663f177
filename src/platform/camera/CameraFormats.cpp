/*
 * Chooses a capture size and converts camera pixels to opaque top-down ARGB words. YUYV data is
 * converted directly into a frame the caller has already sized, while JPEG data is decoded first
 * and then passed through BottomUpToFrame, which resizes the frame and flips the rows.
 */
#include "platform/camera/CameraFormats.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/JpegCodec.h"

namespace camera {

namespace {
inline uint32_t Clamp8(int v) {
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
inline uint32_t YuvToArgb(int y, int u, int v) {
    // Coefficients are scaled by 256 and the 128 rounds before the shift. Luma 16 gives 0 and 235
    // gives 65390 >> 8 = 255; luma 255 would give 278, hence the clamping.
    const int c = 298 * (y - 16) + 128;
    const int r = (c + 409 * v) >> 8;
    const int g = (c - 100 * u - 208 * v) >> 8;
    const int b = (c + 516 * u) >> 8;
    return 0xff000000u | (Clamp8(r) << 16) | (Clamp8(g) << 8) | Clamp8(b);
}
}  // namespace

FrameSize CameraFormats::NearestSize(std::span<const FrameSize> offered, FrameSize requested) {
    FrameSize best;
    long bestDistance = -1;
    for (const FrameSize& s : offered) {
        if (s.width <= 0 || s.height <= 0)
            continue;
        const long d = std::labs(long(s.width) - requested.width) + std::labs(long(s.height) - requested.height);
        const bool larger = long(s.width) * s.height > long(best.width) * best.height;
        // With 700x500 requested, 640x480 and 740x540 both lie 80 away, and the larger one wins in
        // either order.
        if (bestDistance < 0 || d < bestDistance || (d == bestDistance && larger)) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

void CameraFormats::YuyvToFrame(const uint8_t* yuyv, int stride, CameraFrame& frame) {
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* src = yuyv + static_cast<size_t>(y) * stride;
        uint32_t* dst = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
        for (int x = 0; x + 1 < frame.width; x += 2, src += 4) {
            // Four bytes carry two pixels as Y0 U Y1 V, so both share one chroma pair.
            const int u = src[1] - 128, v = src[3] - 128;
            dst[x] = YuvToArgb(src[0], u, v);
            dst[x + 1] = YuvToArgb(src[2], u, v);
        }
        // The loop leaves an odd last column unwritten, with src already at its group. At width 5
        // that is byte 8, and the row must hold all four bytes of it.
        if (frame.width & 1)
            dst[frame.width - 1] = YuvToArgb(src[0], src[1] - 128, src[3] - 128);
    }
}

bool CameraFormats::MjpegToFrame(std::span<const uint8_t> jpeg, CameraFrame& frame, std::string& error) {
    graphics::DecodedImage image;
    if (!graphics::JpegCodec::Decode(jpeg, image, error))
        return false;
    BottomUpToFrame(image.pixels, image.width, image.height, frame);
    return true;
}

void CameraFormats::BottomUpToFrame(std::span<const engine::Color32> pixels, int width, int height,
                                    CameraFrame& frame) {
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const engine::Color32* src = pixels.data() + static_cast<size_t>(height - 1 - y) * width;
        uint32_t* dst = frame.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            dst[x] = 0xff000000u | (uint32_t(src[x].r) << 16) | (uint32_t(src[x].g) << 8) | src[x].b;
    }
}

}  // namespace camera
