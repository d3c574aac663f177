#pragma once
// The still: shows "_MainTex" (the frozen, already keyed frame) turned upright by "_Rotation" and "_Scale".
#include "platform/graphics/Shader.h"

namespace graphics {

class StillShader {
public:
    static Shader::Definition Definition();
};

}  // namespace graphics
