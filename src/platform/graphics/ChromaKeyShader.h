#pragma once
// The live chroma key: pixels whose chroma is close to the key green are replaced by "_SecondaryTexture" (at
// the same relative position) when the keyword "_SecondaryTexture" is on and "_thresh" > 0. Closeness is
// measured in the CbCr plane relative to brightness, so a shadowed screen keys like a lit one; a soft edge
// blends the two, and green spill on kept pixels near the key is pulled back. A larger "_thresh" replaces
// more pixels (0.81 is the app's default); 0 leaves the picture unchanged.
#include "platform/graphics/Shader.h"

namespace graphics {

class ChromaKeyShader {
public:
    static Shader::Definition Definition();
    static Surface Apply(const Material& material, const Surface& source);
    // The camera sampled at the size it is drawn, keyed against the background sampled to the same pixels.
    static Surface ApplyAtDrawnSize(const Material& material, const Surface& sampled, const Shader::Sampler& sample);
    // The keying itself, for callers that have plain surfaces; `background` is scaled to the camera size. Large
    // pictures are keyed by the drawing threads, a band of rows each.
    static Surface Key(const Surface& camera, const Surface& background, float threshold);
};

}  // namespace graphics
