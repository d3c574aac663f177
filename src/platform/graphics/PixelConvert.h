#pragma once
// Conversions between Texture2D pixels (straight RGBA, bottom row first) and cairo surfaces (premultiplied
// ARGB, top row first).
#include <cstdint>

#include "platform/engine/Color.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class PixelConvert {
public:
    static uint32_t Premultiply(engine::Color32 c) {
        if (c.a == 255)
            return 0xff000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        return (uint32_t(c.a) << 24) | (uint32_t(Mul(c.r, c.a)) << 16) | (uint32_t(Mul(c.g, c.a)) << 8) | Mul(c.b, c.a);
    }
    static engine::Color32 Unpremultiply(uint32_t p) {
        const uint8_t a = uint8_t(p >> 24);
        const uint8_t r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
        if (a == 255)
            return {r, g, b, 255};
        if (a == 0)
            return {0, 0, 0, 0};
        return {Div(r, a), Div(g, a), Div(b, a), a};
    }
    // x * a / 255, rounded.
    static uint8_t Mul(uint32_t x, uint32_t a) {
        uint32_t t = x * a + 128;
        return uint8_t((t + (t >> 8)) >> 8);
    }
    static uint8_t Div(uint32_t x, uint32_t a) {
        uint32_t v = (x * 255 + a / 2) / a;
        return uint8_t(v > 255 ? 255 : v);
    }
    // `dst` must be width x height.
    static void ToSurface(const engine::Color32* pixels, int width, int height, const Surface& dst);
    static void FromSurface(const Surface& src, engine::Color32* pixels);
};

}  // namespace graphics
