#pragma once
// The AR camera's newest picture as a texture: each frame's RGBA rows are written straight into the drawing
// surface, so a 1280 x 720 picture costs one pass per new frame.
#include "platform/camera/CameraFrame.h"
#include "platform/graphics/Texture.h"

namespace ar {

class ArPictureTexture final : public graphics::Texture {
public:
    ArPictureTexture() = default;
    ArPictureTexture(const ArPictureTexture& other);

    // Shows `frame` (its size becomes the texture's).
    void Show(const camera::CameraFrame& frame);
    const graphics::Surface& surface() override { return mSurface; }

private:
    graphics::Surface mSurface{2, 2};
};

}  // namespace ar
