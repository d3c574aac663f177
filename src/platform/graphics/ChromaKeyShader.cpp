#include "platform/graphics/ChromaKeyShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/RasterWorkers.h"
#include "platform/graphics/Texture.h"

namespace graphics {

namespace {
inline uint32_t Blend(uint32_t fg, uint32_t bg, uint32_t f) {  // f: 0..256 weight of fg
    const uint32_t rb = ((fg & 0x00ff00ffu) * f + (bg & 0x00ff00ffu) * (256 - f)) >> 8;
    const uint32_t ag = ((fg >> 8) & 0x00ff00ffu) * f + ((bg >> 8) & 0x00ff00ffu) * (256 - f);
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

// Pulls green down towards the larger of red and blue by `amount` (0..256).
inline uint32_t Despill(uint32_t p, uint32_t amount) {
    const uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    const uint32_t limit = std::max(r, b);
    if (g <= limit)
        return p;
    const uint32_t ng = g - (((g - limit) * amount) >> 8);
    return (p & 0xffff00ffu) | (ng << 8);
}

// "Keyness" of pixels: their chroma (BT.601 CbCr) along the direction of the key green, less a penalty for
// chroma off that direction, relative to brightness, so a green screen in shadow keys like a lit one while
// greys, skin and other hues stay. Pure green scores about 0.86, real screens lit or in shadow about 0.5,
// dark green toys about 0.35.
constexpr int kBlock = 16;
template <int N>
inline void KeyBlock(const uint32_t* src, float* keys) {
    constexpr float kx = -0.6205f, ky = -0.7842f;  // unit direction of (0, 255, 0) in the CbCr plane
    for (int i = 0; i < N; ++i) {
        const uint32_t p = src[i];
        const float r = float(int((p >> 16) & 255)), g = float(int((p >> 8) & 255)), b = float(int(p & 255));
        const float cb = -0.1687f * r - 0.3313f * g + 0.5f * b;
        const float cr = 0.5f * r - 0.4187f * g - 0.0813f * b;
        const float along = cb * kx + cr * ky;
        const float perp = std::fabs(cb * ky - cr * kx);
        const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
        keys[i] = (along - 0.5f * perp) / (luma + 8.0f);
    }
}

// The background resampled to the camera size, kept while neither changes.
Surface ScaledBackground(const Surface& background, int w, int h) {
    static thread_local Surface cachedSource, cachedResult;
    static thread_local int cachedW = 0, cachedH = 0;
    if (background.width() == w && background.height() == h)
        return background;
    if (cachedSource.get() == background.get() && cachedW == w && cachedH == h && cachedResult)
        return cachedResult;
    Surface out(w, h);
    cairo_t* cr = cairo_create(out.get());
    cairo_scale(cr, double(w) / background.width(), double(h) / background.height());
    cairo_set_source_surface(cr, background.get(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    out.Flush();
    cachedSource = background;
    cachedResult = out;
    cachedW = w;
    cachedH = h;
    return out;
}
}  // namespace

Shader::Definition ChromaKeyShader::Definition() {
    Shader::Definition d;
    d.name = Shader::kChromaKey;
    d.function = &ChromaKeyShader::Apply;
    d.drawnSize = &ChromaKeyShader::ApplyAtDrawnSize;
    d.floatDefaults = {{"_thresh", 0.0f}, {"_Rotation", 0.0f}, {"_Scale", 1.0f}, {"_AlphaMult", 1.0f}};
    d.drawAlphaProperty = "_AlphaMult";
    d.orientsByRotationScale = true;
    return d;
}

Surface ChromaKeyShader::Apply(const Material& material, const Surface& source) {
    const float threshold = material.GetFloat("_thresh");
    Texture* background = material.GetTexture("_SecondaryTexture");
    if (threshold <= 0 || !material.IsKeywordEnabled("_SecondaryTexture") || !engine::IsAlive(background)) {
        return source;
    }
    return Key(source, background->surface(), threshold);
}

Surface ChromaKeyShader::ApplyAtDrawnSize(const Material& material, const Surface& sampled,
                                          const Shader::Sampler& sample) {
    const float threshold = material.GetFloat("_thresh");
    Texture* background = material.GetTexture("_SecondaryTexture");
    if (threshold <= 0 || !material.IsKeywordEnabled("_SecondaryTexture") || !engine::IsAlive(background))
        return sampled;
    return Key(sampled, sample(background->surface()), threshold);
}

Surface ChromaKeyShader::Key(const Surface& camera, const Surface& background, float threshold) {
    if (threshold <= 0 || !camera || !background)
        return camera;
    const int w = camera.width(), h = camera.height();
    camera.Flush();
    background.Flush();
    const Surface bg = ScaledBackground(background, w, h);
    Surface out(w, h);

    // Pixels scoring above `cut` become background, a band below it blends softly, and a wider band loses
    // its green spill.
    const float cut = std::clamp(1.0f - 0.72f * threshold, 0.05f, 1.0f);
    const float full = cut + 0.04f, soft = cut - 0.06f, spill = cut - 0.14f;
    const float edgeScale = 256.0f / (full - soft), spillScale = 256.0f / (soft - spill);

    constexpr int kRowsPerJob = 32;
    RasterWorkers::Run((h + kRowsPerJob - 1) / kRowsPerJob, [&](int job) {
        std::vector<float> keys(static_cast<size_t>(w));
        for (int y = job * kRowsPerJob; y < std::min(h, (job + 1) * kRowsPerJob); ++y) {
            const uint32_t* src = camera.row(y);
            const uint32_t* back = bg.row(y);
            uint32_t* dst = out.row(y);
            // Scores in blocks of a fixed size, which the compiler turns into vector code.
            int x = 0;
            for (; x + kBlock <= w; x += kBlock)
                KeyBlock<kBlock>(src + x, keys.data() + x);
            for (; x < w; ++x)
                KeyBlock<1>(src + x, keys.data() + x);
            for (x = 0; x < w; ++x) {
                const uint32_t p = src[x];
                const float key = keys[x];
                if (key <= spill) {
                    dst[x] = p;
                } else if (key >= full) {
                    dst[x] = back[x];
                } else if (key <= soft) {
                    dst[x] = Despill(p, uint32_t((key - spill) * spillScale));
                } else {
                    const uint32_t f = 256 - std::min<uint32_t>(256, uint32_t((key - soft) * edgeScale));
                    dst[x] = Blend(Despill(p, 256), back[x], f);
                }
            }
        }
    });
    out.MarkDirty();
    return out;
}

}  // namespace graphics
