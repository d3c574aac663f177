/*
 * Keeps a texture's pixels in one in-memory array and converts them to a drawable surface only
 * when one is asked for. Wherever the size is set, mPixels is replaced with it, so it holds width
 * * height entries, and the index arithmetic relies on that. The writing methods end in Touch,
 * which gives the texture a new version; surface compares that with the version it last converted.
 * For RGB24 they also force alpha to 255.
 */
#include "platform/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Screen.h"

namespace graphics {

using engine::Color;
using engine::Color32;

namespace {
void CheckSize(int width, int height) {
    if (!Texture::IsValidSize(width, height)) {
        throw std::invalid_argument("Texture2D: size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is not positive or exceeds " + std::to_string(Texture::kMaxDimension) +
                                    " pixels a side; create it with a smaller size");
    }
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) : mFormat(format) {
    (void)mipChain;
    CheckSize(width, height);
    SetSize(width, height);
    // The cast makes the product size_t arithmetic instead of int. RGB24 starts as opaque black,
    // the other formats as transparent black.
    mPixels.assign(static_cast<size_t>(width) * height,
                   format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0));
}

// mSurface and mSurfaceVersion are left at their defaults, so the copy builds its own surface when
// surface is first called instead of taking over the source's.
Texture2D::Texture2D(const Texture2D& other) : Texture(other), mFormat(other.mFormat), mPixels(other.mPixels) {}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != mPixels.size()) {
        throw std::invalid_argument("Texture2D::SetPixels32 on '" + name + "': got " + std::to_string(pixels.size()) +
                                    " pixels for a " + std::to_string(width()) + " x " + std::to_string(height()) +
                                    " texture; pass width * height pixels");
    }
    std::copy(pixels.begin(), pixels.end(), mPixels.begin());
    if (!hasAlpha()) {
        for (auto& p : mPixels)
            p.a = 255;
    }
    Touch();
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(mPixels.size());
    for (size_t i = 0; i < mPixels.size(); ++i)
        out[i] = mPixels[i].ToColor();
    return out;
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() != mPixels.size()) {
        throw std::invalid_argument("Texture2D::SetPixels on '" + name + "': got " + std::to_string(pixels.size()) +
                                    " pixels for a " + std::to_string(width()) + " x " + std::to_string(height()) +
                                    " texture; pass width * height pixels");
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        mPixels[i] = Color32::From(pixels[i]);
        if (!hasAlpha())
            mPixels[i].a = 255;
    }
    Touch();
}

// Clamping repeats the border pixels outwards, which GetPixelBilinear relies on at the edges.
// SetPixel differs: it ignores coordinates outside the texture.
Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return mPixels[static_cast<size_t>(y) * width() + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    Color32 c = Color32::From(color);
    if (!hasAlpha())
        c.a = 255;
    mPixels[static_cast<size_t>(y) * width() + x] = c;
    Touch();
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres sit at half positions, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, so
    // columns 1 and 2 are mixed equally. u = 0 gives fx = -0.5, x0 = -1 and tx = 0.5, and both
    // columns clamp to 0; a plain cast instead of floor would make tx negative.
    float fx = u * width() - 0.5f, fy = v * height() - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    (void)updateMipmaps;
    (void)makeNoLongerReadable;
    Touch();
}

bool Texture2D::Reinitialize(int width, int height) {
    return Reinitialize(width, height, mFormat);
}

// Checks the size before changing a member, so a refused call leaves format and pixels alone too.
bool Texture2D::Reinitialize(int w, int h, TextureFormat format) {
    if (!IsValidSize(w, h)) {
        engine::Debug::LogError("Texture2D::Reinitialize on '" + name + "': size " + std::to_string(w) + " x " +
                                std::to_string(h) + " is invalid; the texture keeps its size");
        return false;
    }
    mFormat = format;
    SetSize(w, h);
    mPixels.assign(static_cast<size_t>(w) * h,
                   format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0));
    Touch();
    return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    DecodedImage image;
    std::string error;
    if (!ImageDecoder::Decode(bytes, image, error)) {
        engine::Debug::LogError("Texture2D::LoadImage on '" + name + "': " + error);
        return false;
    }
    LoadDecoded(std::move(image));
    return true;
}

// Expects image.pixels to hold image.width * image.height entries in this class's row order, as
// they are taken over unchanged. An RGBA32 or ARGB32 texture keeps its format even for an opaque
// picture.
void Texture2D::LoadDecoded(DecodedImage image) {
    SetSize(image.width, image.height);
    mPixels = std::move(image.pixels);
    // Like the engine this stands in for, a decoded picture keeps RGB24 only when the file had no alpha.
    if (mFormat == TextureFormat::RGB24 && image.hasAlpha)
        mFormat = TextureFormat::RGBA32;
    if (!hasAlpha()) {
        for (auto& p : mPixels)
            p.a = 255;
    }
    Touch();
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    return PngCodec::Encode(mPixels.data(), width(), height(), hasAlpha());
}

void Texture2D::ReadPixels(engine::Rect source, int destX, int destY, bool recalculateMipMaps) {
    (void)recalculateMipMaps;
    RenderTexture* active = RenderTexture::active();
    const Surface& src = active ? active->surface() : Screen::frame();
    if (!src)
        return;
    src.Flush();
    const int sw = src.width(), sh = src.height();
    // Position and size are rounded separately, halves away from zero: x = 0.5 with width 2.5
    // reads 3 columns from column 1. A width or height that rounds to zero or less copies nothing.
    const int sx0 = static_cast<int>(std::lround(source.x)), sy0 = static_cast<int>(std::lround(source.y));
    const int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    for (int j = 0; j < h; ++j) {
        const int sy = sy0 + j, dy = destY + j;
        if (sy < 0 || sy >= sh || dy < 0 || dy >= height())
            continue;
        // Surface rows count from the top and source rows from the bottom, so with sh = 100 source
        // row 0 is surface row 99.
        const uint32_t* row = src.row(sh - 1 - sy);
        Color32* out = mPixels.data() + static_cast<size_t>(dy) * width();
        for (int i = 0; i < w; ++i) {
            const int sx = sx0 + i, dx = destX + i;
            // Clipping skips single pixels without shifting the rest: with sx0 = -2 and destX = 0,
            // source column 0 still lands in column 2.
            if (sx < 0 || sx >= sw || dx < 0 || dx >= width())
                continue;
            Color32 c = PixelConvert::Unpremultiply(row[sx]);
            if (!hasAlpha())
                c.a = 255;
            out[dx] = c;
        }
    }
    Touch();
}

const Surface& Texture2D::surface() {
    // A surface of another size is replaced and the recorded version reset with it; otherwise a
    // rebuilt surface could pass the next test without being filled.
    if (!mSurface || mSurface.width() != width() || mSurface.height() != height()) {
        mSurface = Surface(width(), height());
        mSurfaceVersion = 0;
    }
    // Several writes between two calls cost one conversion. Writes through mutableData change no
    // version, so they go unnoticed here until Apply.
    if (mSurfaceVersion != version()) {
        PixelConvert::ToSurface(mPixels.data(), width(), height(), mSurface);
        mSurfaceVersion = version();
    }
    return mSurface;
}

}  // namespace graphics
