/*
 * Copies a camera picture into a drawing surface it owns, reallocating only when the dimensions
 * change; an invalid frame or a rejected size leaves the previous picture in place.
 */
#include "platform/ar/ArPictureTexture.h"

namespace ar {

ArPictureTexture::ArPictureTexture(const ArPictureTexture& other)
    : graphics::Texture(other), mSurface(other.mSurface.Clone()) {}

void ArPictureTexture::Show(const camera::CameraFrame& frame) {
    if (!frame.Valid() || !IsValidSize(frame.width, frame.height))
        return;
    if (mSurface.width() != frame.width || mSurface.height() != frame.height) {
        mSurface = graphics::Surface(frame.width, frame.height);
        SetSize(frame.width, frame.height);
    }
    mSurface.Flush();
    const uint32_t* in = frame.pixels.data();
    for (int y = 0; y < frame.height; ++y, in += frame.width) {
        uint32_t* out = mSurface.row(y);
        // The top byte is forced to 255: 0x00102030 becomes 0xff102030.
        for (int x = 0; x < frame.width; ++x)
            out[x] = 0xff000000u | in[x];  // opaque
    }
    mSurface.MarkDirty();
    Touch();
}

}  // namespace ar
