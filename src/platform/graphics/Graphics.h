#pragma once
// Whole-texture copies through a material, as the camera and compositing code uses them.
namespace graphics {

class Material;
class RenderTexture;
class Texture;

class Graphics {
public:
    // Draws `source` over all of `target` (scaled to fit), through the material's shader when one is given;
    // `target` nullptr means the active render texture, else the screen frame. The target's pixels are
    // replaced, not blended.
    static void Blit(Texture* source, RenderTexture* target, const Material* material = nullptr);
};

}  // namespace graphics
