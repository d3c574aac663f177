/*
 * Defines a shader whose function hands its source surface back unchanged, so the property
 * defaults and flags carry the fade and the orientation.
 */
#include "platform/graphics/StillShader.h"

namespace graphics {

Shader::Definition StillShader::Definition() {
    Shader::Definition d;
    d.name = Shader::kStill;
    d.function = [](const Material&, const Surface& source) { return source; };
    d.floatDefaults = {{"_thresh", 0.0f}, {"_Rotation", 0.0f}, {"_Scale", 1.0f}, {"_AlphaMult", 1.0f}};
    d.drawAlphaProperty = "_AlphaMult";
    d.orientsByRotationScale = true;
    return d;
}

}  // namespace graphics
