/*
 * Recolours a picture on the CPU and describes that effect as a shader. Definition hands out the
 * property defaults together with a pointer to Apply, which reads a material's values and returns
 * the filtered surface. Apply works out the gradient once per row and the vignette once per table
 * entry, so its pixel loop needs no powers or roots. Colours stay premultiplied throughout, and
 * each pixel keeps its source alpha.
 */
#include "platform/graphics/PanelFilterShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Material.h"

namespace graphics {

using engine::Color;

Shader::Definition PanelFilterShader::Definition() {
    Shader::Definition d;
    d.name = Shader::kPanelFilter;
    d.function = &PanelFilterShader::Apply;
    // Apply reads neither _AlphaMult, _Rotation nor _Scale, so changing one of them does not alter
    // the picture it returns.
    d.floatDefaults = {{"_GradientOffset", 0.0f},   {"_GradientPow", 1.0f}, {"_VignettePow", 1.0f},
                       {"_VignetteStrength", 0.0f}, {"_Rotation", 0.0f},    {"_Scale", 1.0f},
                       {"_AlphaMult", 1.0f}};
    d.colorDefaults = {
        {"_ColorAdd", Color(0, 0, 0, 0)}, {"_ColorMult", Color::white()}, {"_ColorMultGradient", Color::white()}};
    d.drawAlphaProperty = "_AlphaMult";
    d.orientsByRotationScale = true;
    return d;
}

Surface PanelFilterShader::Apply(const Material& m, const Surface& source) {
    const Color add = m.GetColor("_ColorAdd"), mult = m.GetColor("_ColorMult"), grad = m.GetColor("_ColorMultGradient");
    // A negative power would make pow(0, p) infinite, so it is raised to 0, where t becomes 1 on
    // every row.
    const float offset = m.GetFloat("_GradientOffset"), gradPow = std::max(0.0f, m.GetFloat("_GradientPow"));
    const float vigPow = std::max(0.0f, m.GetFloat("_VignettePow")), vigStrength = m.GetFloat("_VignetteStrength");
    // The offset and both powers are not tested: they have no effect while the gradient is white
    // and the strength is 0.
    const bool identity =
        add.r == 0 && add.g == 0 && add.b == 0 && mult == Color::white() && grad == Color::white() && vigStrength == 0;
    if (identity)
        return source;

    const int w = source.width(), h = source.height();
    source.Flush();
    Surface out(w, h);
    // Per-row multiply (colour times gradient) and per-pixel vignette from a table over squared distance.
    std::vector<float> rowMul(static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const float v = 1.0f - (y + 0.5f) / h;
        const float t = std::pow(std::clamp(v + offset, 0.0f, 1.0f), gradPow);
        // With mult.r = 1 and grad.r = 0.5, the factor goes from 1 at t = 0 to 0.5 at t = 1.
        rowMul[y * 3 + 0] = mult.r * (1 + (grad.r - 1) * t);
        rowMul[y * 3 + 1] = mult.g * (1 + (grad.g - 1) * t);
        rowMul[y * 3 + 2] = mult.b * (1 + (grad.b - 1) * t);
    }
    constexpr int kTable = 1024;
    // The extra entry serves a squared distance of exactly 1, which gives index 1024.
    std::vector<float> vig(kTable + 1, 1.0f);
    if (vigStrength != 0) {
        for (int i = 0; i <= kTable; ++i) {
            const float d = std::sqrt(float(i) / kTable);
            vig[i] = std::clamp(1.0f - vigStrength * std::pow(d, vigPow), 0.0f, 1.0f);
        }
    }
    const float addR = add.r * 255, addG = add.g * 255, addB = add.b * 255;
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = source.row(y);
        uint32_t* o = out.row(y);
        const float dy = (y + 0.5f) / h - 0.5f;
        const float mr = rowMul[y * 3], mg = rowMul[y * 3 + 1], mb = rowMul[y * 3 + 2];
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            const uint32_t a = p >> 24;
            if (a == 0) {
                o[x] = 0;
                continue;
            }
            const float dx = (x + 0.5f) / w - 0.5f;
            // Doubling makes a corner 1: (0.25 + 0.25) * 2.
            const float d2 = std::min(1.0f, (dx * dx + dy * dy) * 2.0f);
            const float vf = vig[static_cast<int>(d2 * kTable)];
            const float af = a / 255.0f;
            // The added colour is scaled by alpha to match the premultiplied texel.
            const float r = (float((p >> 16) & 255) * mr + addR * af) * vf;
            const float g = (float((p >> 8) & 255) * mg + addG * af) * vf;
            const float b = (float(p & 255) * mb + addB * af) * vf;
            // A premultiplied channel may not exceed its alpha: at a = 100, a result of 130 is
            // stored as 100.
            const float lim = float(a);
            const uint32_t ri = uint32_t(std::clamp(r, 0.0f, lim) + 0.5f);
            const uint32_t gi = uint32_t(std::clamp(g, 0.0f, lim) + 0.5f);
            const uint32_t bi = uint32_t(std::clamp(b, 0.0f, lim) + 0.5f);
            o[x] = (a << 24) | (std::min(ri, a) << 16) | (std::min(gi, a) << 8) | std::min(bi, a);
        }
    }
    out.MarkDirty();
    return out;
}

}  // namespace graphics
