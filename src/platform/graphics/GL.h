#pragma once
// Immediate operations on the active render target (RenderTexture::active, else the screen frame).
#include "platform/engine/Color.h"

namespace graphics {

class GL {
public:
    // Depth is not kept (painting is ordered), so clearDepth alone does nothing.
    static void Clear(bool clearDepth, bool clearColor, engine::Color backgroundColor);
};

}  // namespace graphics
