#pragma once
// Draws a texture (a photo, a camera picture, a render texture) or a part of it through its material.
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Graphic.h"

namespace ui {

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage& other) : Graphic(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<RawImage, Graphic>(&RawImage::uvRect, &RawImage::m_Texture);
    }

    graphics::Texture* texture() const { return m_Texture.get(); }
    void SetTexture(graphics::Texture* t) { m_Texture = t; }
    // The part of the texture shown, normalised with y up.
    engine::Rect uvRect{0, 0, 1, 1};

    // Sizes the rect to the texture's pixels times the uv rect.
    void SetNativeSize();
    void OnDraw(graphics::Painter& painter) override;
    void PushClip(graphics::Painter& painter) const;

private:
    engine::Ref<graphics::Texture> m_Texture;
};

}  // namespace ui
