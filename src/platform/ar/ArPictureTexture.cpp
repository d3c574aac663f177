/*
 * Packs a frame's RGBA bytes into the surface's 32-bit words, reallocating the surface only when
 * the picture size changes and ignoring invalid frames.
 */
#include "platform/ar/ArPictureTexture.h"

namespace ar {

ArPictureTexture::ArPictureTexture(const ArPictureTexture& other)
    : graphics::Texture(other), mSurface(other.mSurface.Clone()) {}

void ArPictureTexture::Show(const CameraFrame& frame) {
    if (!frame.Valid() || !IsValidSize(frame.width, frame.height))
        return;
    if (mSurface.width() != frame.width || mSurface.height() != frame.height) {
        mSurface = graphics::Surface(frame.width, frame.height);
        SetSize(frame.width, frame.height);
    }
    mSurface.Flush();
    const uint8_t* in = frame.rgba.data();
    for (int y = 0; y < frame.height; ++y) {
        uint32_t* out = mSurface.row(y);
        // Bytes 0x10, 0x20, 0x30 become 0xff102030; the source's alpha byte is skipped, so the
        // background never blends.
        for (int x = 0; x < frame.width; ++x, in += 4)
            out[x] = 0xff000000u | (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];  // opaque
    }
    mSurface.MarkDirty();
    Touch();
}

}  // namespace ar
