#pragma once
// Draws a sprite (simple, sliced, tiled or filled, optionally keeping its aspect) tinted by the colour; with
// no sprite it fills its rect with the colour, with rounded corners when a corner radius is set.
#include "platform/engine/Ref.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/SpriteDraw.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"

namespace ui {

class Image : public Graphic, public ILayoutElement {
public:
    using Type = graphics::ImageType;
    using FillMethod = graphics::FillMethod;

    Image() = default;
    Image(const Image& other) : Graphic(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Image, Graphic>(&Image::type, &Image::preserveAspect, &Image::fillCenter,
                                              &Image::fillMethod, &Image::fillAmount, &Image::fillOrigin,
                                              &Image::fillClockwise, &Image::pixelsPerUnitMultiplier,
                                              &Image::cornerRadius, &Image::m_Sprite);
    }

    graphics::Sprite* sprite() const { return m_Sprite.get(); }
    void SetSprite(graphics::Sprite* s) { m_Sprite = s; }
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;
    // Rounded corners of the plain colour shape drawn when there is no sprite.
    float cornerRadius = 0.0f;

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

    void OnDraw(graphics::Painter& painter) override;
    // Clips to the image's shape (a Mask on this object uses it).
    virtual void PushClip(graphics::Painter& painter) const;

private:
    graphics::SpriteDraw DrawMode() const;
    engine::Ref<graphics::Sprite> m_Sprite;
};

}  // namespace ui
