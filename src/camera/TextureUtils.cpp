/*
 * Turns image files and PNG bytes into textures and sprites, and makes resized copies of textures.
 * The loaders share Decoded, and sprites are made by ToSprite. Input that is missing or cannot be
 * decoded gives a null pointer, which callers have to check. ResizeTexture computes each target
 * pixel on the CPU with one of three filters.
 */
#include "camera/TextureUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/engine/Files.h"

using engine::Color;

namespace {
constexpr uint64_t kMaxFileBytes = 256ull << 20;

graphics::Texture2D* Decoded(std::span<const uint8_t> bytes) {
    auto* texture = engine::Object::New<graphics::Texture2D>(2, 2);
    if (texture->LoadImage(bytes))
        return texture;
    // The failed texture is destroyed here because the caller only gets null and could not release
    // it.
    engine::Object::DestroyImmediate(texture);
    return nullptr;
}
}  // namespace

graphics::Sprite* TextureUtils::LoadNewSprite(const std::string& filePath, float pixelsPerUnit) {
    if (filePath.empty())
        return nullptr;
    graphics::Texture2D* texture = LoadTexture(filePath);
    return texture ? ToSprite(texture, pixelsPerUnit) : nullptr;
}

graphics::Texture2D* TextureUtils::LoadTexture(const std::string& filePath) {
    std::error_code ec;
    // With the error code argument a path that cannot be examined counts as no file instead of
    // throwing.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec))
        return nullptr;
    auto bytes = engine::Files::ReadAll(filePath, kMaxFileBytes);
    return bytes ? Decoded(*bytes) : nullptr;
}

graphics::Sprite* TextureUtils::ToSprite(graphics::Texture2D* texture, float pixelsPerUnit) {
    if (!engine::IsAlive(texture))
        return nullptr;
    // The sprite covers the whole texture and has its pivot at (0, 0), a corner rather than the
    // centre.
    return graphics::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())}, {0, 0},
                                    pixelsPerUnit);
}

graphics::Sprite* TextureUtils::SpriteFromPng(std::span<const uint8_t> png, float pixelsPerUnit) {
    graphics::Texture2D* texture = png.empty() ? nullptr : Decoded(png);
    return texture ? ToSprite(texture, pixelsPerUnit) : nullptr;
}

graphics::Texture2D* TextureUtils::ResizeTexture(graphics::Texture2D* pSource, ImageFilterMode pFilterMode, int width,
                                                 int height) {
    if (!engine::IsAlive(pSource))
        return nullptr;
    const std::vector<Color> source = pSource->GetPixels();
    const int W = pSource->width(), H = pSource->height();
    auto* target = engine::Object::New<graphics::Texture2D>(width, height, graphics::TextureFormat::RGBA32, false);
    std::vector<Color> colors(static_cast<size_t>(width) * height);
    const float sx = float(W) / float(width), sy = float(H) / float(height);
    // Clamping repeats the edge pixels for positions outside the source. Enlarging 2 pixels to 5
    // puts the last one at x = 1.6, which rounds to 2 and is brought back to 1.
    auto at = [&](int x, int y) {
        return source[size_t(std::clamp(x, 0, W - 1)) + size_t(std::clamp(y, 0, H - 1)) * W];
    };

    for (size_t i = 0; i < colors.size(); ++i) {
        const float fi = float(i);
        // The index is split into column and row, and each is scaled to source units. From 4
        // pixels to 2, column 1 lands at x = 2.
        const float x = std::fmod(fi, float(width)) / float(width) * float(W);
        const float y = std::floor(fi / float(width)) / float(height) * float(H);
        switch (pFilterMode) {
            case ImageFilterMode::Nearest:
                // nearbyint rounds halves to even in the default rounding mode.
                colors[i] = at(int(std::nearbyint(x)), int(std::nearbyint(y)));
                break;
            case ImageFilterMode::Biliner: {
                // At a whole x both neighbours are the same pixel and the weight is 0, so the
                // source colour comes through unchanged.
                const int x0 = int(std::floor(x)), x1 = int(std::ceil(x));
                const int y0 = int(std::floor(y)), y1 = int(std::ceil(y));
                const Color top = Color::Lerp(at(x0, y0), at(x1, y0), x - float(x0));
                const Color bottom = Color::Lerp(at(x0, y1), at(x1, y1), x - float(x0));
                colors[i] = Color::Lerp(top, bottom, y - float(y0));
                break;
            }
            case ImageFilterMode::Average: {
                // The window is one target pixel wide in source units, centred on x and cut at the
                // edges. From 4 pixels to 2, sx is 2: x = 2 averages columns 1 and 2, while x = 0
                // has only column 0.
                const int xs = std::max(int(std::floor(x - sx / 2)), 0), xe = std::min(int(std::ceil(x + sx / 2)), W);
                const int ys = std::max(int(std::floor(y - sy / 2)), 0), ye = std::min(int(std::ceil(y + sy / 2)), H);
                Color sum;
                int count = 0;
                for (int yy = ys; yy < ye; ++yy) {
                    for (int xx = xs; xx < xe; ++xx) {
                        sum = sum + source[size_t(xx) + size_t(yy) * W];
                        ++count;
                    }
                }
                // Dividing by the pixels actually added keeps the cut windows at the edges from
                // turning dark; an empty window falls back to a single pixel.
                colors[i] = count > 0 ? sum * (1.0f / float(count)) : at(int(x), int(y));
                break;
            }
        }
    }
    target->SetPixels(colors);
    target->Apply();
    return target;
}
