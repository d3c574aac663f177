/*
 * Runs whole pictures through Premultiply or Unpremultiply, reversing the row order because the
 * two layouts start at opposite edges.
 */
#include "platform/graphics/PixelConvert.h"

namespace graphics {

void PixelConvert::ToSurface(const engine::Color32* pixels, int width, int height, const Surface& dst) {
    dst.Flush();
    for (int y = 0; y < height; ++y) {
        // With height 3, surface row 0 reads from array row 2; the size_t cast keeps the offset
        // from overflowing int.
        const engine::Color32* src = pixels + static_cast<size_t>(height - 1 - y) * width;
        uint32_t* out = dst.row(y);
        for (int x = 0; x < width; ++x)
            out[x] = Premultiply(src[x]);
    }
    dst.MarkDirty();
}

void PixelConvert::FromSurface(const Surface& src, engine::Color32* pixels) {
    src.Flush();
    const int width = src.width(), height = src.height();
    for (int y = 0; y < height; ++y) {
        const uint32_t* in = src.row(y);
        engine::Color32* out = pixels + static_cast<size_t>(height - 1 - y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = Unpremultiply(in[x]);
    }
}

}  // namespace graphics
