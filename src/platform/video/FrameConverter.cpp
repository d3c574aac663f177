#include "platform/video/FrameConverter.h"

#include <cstring>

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
// block. Written so the compiler can vectorise it; this is most of a recording's work outside the encoder. It is
// inlined into one copy per instruction set below.
__attribute__((optimize("O3"), always_inline)) inline void ConvertRows(const uint32_t* pixels, int strideBytes,
                                                                       AVFrame* out) {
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
            constexpr int kOffset = (16 << kShift) + (1 << (kShift - 1));
            y0[x] = static_cast<uint8_t>((kYR * ra + kYG * ga + kYB * ba + kOffset) >> kShift);
            y1[x] = static_cast<uint8_t>((kYR * rb + kYG * gb + kYB * bb + kOffset) >> kShift);
        }
        for (int x = 0; x < w; x += 2) {
            // Two pixels of each row as one word: blue and red (green and alpha) of the block summed in 16-bit
            // lanes, then the right pixel's lanes folded onto the left's.
            uint64_t top, bottom;
            std::memcpy(&top, r0 + x, sizeof top);
            std::memcpy(&bottom, r1 + x, sizeof bottom);
            constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
            uint64_t blueRed = (top & kLanes) + (bottom & kLanes);
            blueRed += blueRed >> 32;
            uint64_t green = ((top >> 8) & kLanes) + ((bottom >> 8) & kLanes);
            green += green >> 32;
            const int bl = static_cast<int>(blueRed & 0xffff), r = static_cast<int>((blueRed >> 16) & 0xffff);
            const int g = static_cast<int>(green & 0xffff);
            constexpr int kOffset = (128 << (kShift + 2)) + (1 << (kShift + 1));
            u[x / 2] = static_cast<uint8_t>((kUR * r + kUG * g + kUB * bl + kOffset) >> (kShift + 2));
            v[x / 2] = static_cast<uint8_t>((kVR * r + kVG * g + kVB * bl + kOffset) >> (kShift + 2));
        }
    }
}

__attribute__((optimize("O3"))) void ConvertSameSizePortable(const uint32_t* pixels, int strideBytes, AVFrame* out) {
    ConvertRows(pixels, strideBytes, out);
}

__attribute__((optimize("O3"), target("avx2"))) void ConvertSameSizeAvx2(const uint32_t* pixels, int strideBytes,
                                                                         AVFrame* out) {
    ConvertRows(pixels, strideBytes, out);
}

}  // namespace

SameSizeKernel SameSizeKernelFor(InstructionSet set) {
    return set == InstructionSet::Avx2 ? &ConvertSameSizeAvx2 : &ConvertSameSizePortable;
}

bool CpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

FrameConverter::~FrameConverter() {
    sws_freeContext(mContext);
}

bool FrameConverter::Convert(const uint32_t* pixels, int width, int height, int strideBytes, AVFrame* out) {
    // Premultiplied pixels over black are exactly the picture composited on black, so alpha can be dropped.
    if (width == out->width && height == out->height && width % 2 == 0 && height % 2 == 0 &&
        out->format == AV_PIX_FMT_YUV420P) {
        // Chosen once at run time rather than by an ifunc resolver, which runs before ThreadSanitizer is ready.
        static const SameSizeKernel kKernel =
            SameSizeKernelFor(CpuHasAvx2() ? InstructionSet::Avx2 : InstructionSet::Portable);
        kKernel(pixels, strideBytes, out);
        return true;
    }
    SwsContext* context = sws_getCachedContext(mContext, width, height, AV_PIX_FMT_RGB32, out->width, out->height,
                                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    mContext = context;
    if (!context)
        return false;
    if (width != mWidth || height != mHeight) {
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(context, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
        mWidth = width;
        mHeight = height;
    }
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels)};
    const int srcStride[1] = {strideBytes};
    return sws_scale(mContext, src, srcStride, 0, height, out->data, out->linesize) == out->height;
}

}  // namespace video
