#pragma once
// Base of the textures that can be drawn and sampled: 2D textures (pixels in memory) and render textures
// (targets that cameras and blits draw into). Every change gives the texture a new version number, unique
// across all textures, so caches can key shaded pictures by it.
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/graphics/Surface.h"

namespace graphics {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture : public engine::Object {
public:
    Texture() = default;
    Texture(const Texture& other);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    uint64_t version() const { return mVersion; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // The picture as a premultiplied cairo surface (top row first), for drawing and shading.
    virtual const Surface& surface() = 0;
    // Whether the picture changes by itself from frame to frame (a camera's); drawn through a shader, such a
    // picture is shaded at the size it is drawn rather than at its own.
    virtual bool live() const { return false; }

    // A fresh version number; every texture change takes one.
    static uint64_t NextVersion();

    // Largest accepted width or height, and largest pixel count, of any texture or decoded image.
    static constexpr int kMaxDimension = 16384;
    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;
    static bool IsValidSize(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
               int64_t(width) * height <= kMaxPixels;
    }

protected:
    void SetSize(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
    void Touch() { mVersion = NextVersion(); }

private:
    int mWidth = 0;
    int mHeight = 0;
    uint64_t mVersion = NextVersion();
};

}  // namespace graphics
