#pragma once
// A drawing target that cameras render into and Graphics::Blit writes; read back with Texture2D::ReadPixels
// while it is RenderTexture::active. Its pixels are a premultiplied cairo surface.
#include "platform/engine/Color.h"
#include "platform/graphics/Texture.h"

namespace graphics {

enum class RenderTextureFormat { ARGB32, Default };

class RenderTexture : public Texture {
public:
    // Throws std::invalid_argument when the size is invalid. The depth buffer is accepted and ignored: the
    // renderer paints in order.
    RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    RenderTexture(const RenderTexture& other);

    int depth() const { return mDepth; }
    // Pixels exist from construction; Create and Release are kept for callers that manage them explicitly.
    bool Create();
    void Release();
    bool IsCreated() const { return static_cast<bool>(mSurface); }

    const Surface& surface() override;
    // Tells the texture that its surface was drawn into (the painter and blits call this).
    void MarkChanged() { Touch(); }
    void Clear(engine::Color color);

    // The target of ReadPixels and of GL::Clear; nullptr means the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

    static RenderTexture* GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(RenderTexture* texture);

private:
    int mDepth;
    Surface mSurface;
};

}  // namespace graphics
