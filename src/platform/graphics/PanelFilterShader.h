#pragma once
// The panel picture filter: colour multiply and add, a vertical multiply gradient, a vignette, and alpha
// ("_AlphaMult", applied at draw time). Default values leave the picture unchanged.
//   c = texel * _ColorMult * lerp(white, _ColorMultGradient, clamp(v + _GradientOffset, 0, 1) ^ _GradientPow)
//       + _ColorAdd                              (v: 0 at the bottom edge, 1 at the top)
//   c *= clamp(1 - _VignetteStrength * d ^ _VignettePow, 0, 1)   (d: 0 at the centre, 1 at the corners)
#include "platform/graphics/Shader.h"

namespace graphics {

class PanelFilterShader {
public:
    static Shader::Definition Definition();
    static Surface Apply(const Material& material, const Surface& source);
};

}  // namespace graphics
