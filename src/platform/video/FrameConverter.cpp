/*
 * Converts packed ARGB pictures to studio-range BT.709 4:2:0 along one of two paths. A picture
 * already at the even output size goes through an integer loop; others go through a swscale
 * context that is kept between calls. Both paths must use the same matrix and range, or colours
 * would shift when the captured size changes. The context has no lock, so a converter belongs to
 * one thread at a time.
 */
#include "platform/video/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace video {

namespace {

// Studio-range BT.709 in 14-bit fixed point, as the encoder tags the stream.
constexpr int kShift = 14;
// The cast truncates toward zero, so the half is added away from zero to round both signs:
// -1648.95 becomes -1649.
constexpr int Fixed(double v) {
    return static_cast<int>(v * (1 << kShift) + (v < 0 ? -0.5 : 0.5));
}
constexpr double kKr = 0.2126, kKb = 0.0722, kKg = 1 - kKr - kKb;
constexpr double kLuma = 219.0 / 255, kChroma = 224.0 / 255;
constexpr int kYR = Fixed(kLuma * kKr), kYG = Fixed(kLuma * kKg), kYB = Fixed(kLuma * kKb);
// Rounded, the U weights are -1649, -5547 and 7196, and the V weights 7196, -6536 and -660. Each
// set adds up to zero, so a grey block gives exactly 128.
constexpr int kUR = Fixed(-kChroma * kKr / (2 * (1 - kKb))), kUG = Fixed(-kChroma * kKg / (2 * (1 - kKb))),
              kUB = Fixed(kChroma / 2);
constexpr int kVR = Fixed(kChroma / 2), kVG = Fixed(-kChroma * kKg / (2 * (1 - kKr))),
              kVB = Fixed(-kChroma * kKb / (2 * (1 - kKr)));

// Same-size conversion, a pair of rows at a time: a luma sample per pixel, and chroma from the mean of each 2 x 2
// block. Written so the compiler can vectorise it; this is most of a recording's work outside the encoder.
__attribute__((optimize("O3"), target_clones("avx2", "default"))) void ConvertSameSize(const uint32_t* pixels,
                                                                                       int strideBytes, AVFrame* out) {
    const int w = out->width & ~1, h = out->height & ~1;
    for (int y = 0; y < h; y += 2) {
        const auto* r0 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                           static_cast<ptrdiff_t>(y) * strideBytes);
        const auto* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + strideBytes);
        uint8_t* y0 = out->data[0] + static_cast<ptrdiff_t>(y) * out->linesize[0];
        uint8_t* y1 = y0 + out->linesize[0];
        uint8_t* u = out->data[1] + static_cast<ptrdiff_t>(y / 2) * out->linesize[1];
        uint8_t* v = out->data[2] + static_cast<ptrdiff_t>(y / 2) * out->linesize[2];
        for (int x = 0; x < w; ++x) {
            const uint32_t a = r0[x], b = r1[x];
            const int ra = (a >> 16) & 255, ga = (a >> 8) & 255, ba = a & 255;
            const int rb = (b >> 16) & 255, gb = (b >> 8) & 255, bb = b & 255;
            // Black level 16 plus half a unit for rounding. The luma weights add up to 14071, so
            // white gives (14071 * 255 + 270336) >> 14 = 235, and black gives 16.
            constexpr int kOffset = (16 << kShift) + (1 << (kShift - 1));
            y0[x] = static_cast<uint8_t>((kYR * ra + kYG * ga + kYB * ba + kOffset) >> kShift);
            y1[x] = static_cast<uint8_t>((kYR * rb + kYG * gb + kYB * bb + kOffset) >> kShift);
        }
        for (int x = 0; x < w; x += 2) {
            const uint32_t a = r0[x], b = r0[x + 1], c = r1[x], d = r1[x + 1];
            const int r = ((a >> 16) & 255) + ((b >> 16) & 255) + ((c >> 16) & 255) + ((d >> 16) & 255);
            const int g = ((a >> 8) & 255) + ((b >> 8) & 255) + ((c >> 8) & 255) + ((d >> 8) & 255);
            const int bl = (a & 255) + (b & 255) + (c & 255) + (d & 255);
            // The sums cover four pixels, so shifting by two more bits also takes the mean. A pure
            // blue block has bl = 1020 and gives u = 240.
            constexpr int kOffset = (128 << (kShift + 2)) + (1 << (kShift + 1));
            u[x / 2] = static_cast<uint8_t>((kUR * r + kUG * g + kUB * bl + kOffset) >> (kShift + 2));
            v[x / 2] = static_cast<uint8_t>((kVR * r + kVG * g + kVB * bl + kOffset) >> (kShift + 2));
        }
    }
}

}  // namespace

FrameConverter::~FrameConverter() {
    sws_freeContext(mContext);
}

bool FrameConverter::Convert(const uint32_t* pixels, int width, int height, int strideBytes, AVFrame* out) {
    // Premultiplied pixels over black are exactly the picture composited on black, so alpha can be dropped.
    if (width == out->width && height == out->height && width % 2 == 0 && height % 2 == 0 &&
        out->format == AV_PIX_FMT_YUV420P) {
        ConvertSameSize(pixels, strideBytes, out);
        return true;
    }
    SwsContext* context = sws_getCachedContext(mContext, width, height, AV_PIX_FMT_RGB32, out->width, out->height,
                                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // Stored even when null: sws_getCachedContext frees a context it cannot reuse, and keeping the
    // old pointer would make the destructor free it again.
    mContext = context;
    if (!context)
        return false;
    if (width != mWidth || height != mHeight) {
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
        // Full range in, studio range out, with neutral brightness, contrast and saturation. A new
        // context starts with swscale's default matrix, so this is needed after each change of
        // source size.
        sws_setColorspaceDetails(context, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
        mWidth = width;
        mHeight = height;
    }
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels)};
    const int srcStride[1] = {strideBytes};
    return sws_scale(mContext, src, srcStride, 0, height, out->data, out->linesize) == out->height;
}

}  // namespace video
