#pragma once
// The keyboard focus ring: a thick rounded outline around the focused control, a light band between dark edges
// in the theme's colours, drawn above everything on a canvas of its own. It grows in softly when it appears and
// glides to each new control, then stands still, so that a screen at rest costs nothing to draw.
//
// The ring's object fills its canvas with its pivot at the bottom left, so its local units are screen pixels.
#include <optional>

#include "platform/engine/Rect.h"
#include "platform/ui/Graphic.h"

namespace ui {

class FocusRing : public Graphic {
public:
    // How fast the ring eases to its place and its opacity (per second): it settles within a few frames.
    static constexpr float kEaseRate = 20.0f;
    // How much larger than the control the ring is when it starts to grow in.
    static constexpr float kGrowFrom = 0.25f;

    FocusRing() = default;
    FocusRing(const FocusRing& other) = default;

    // The control's rect in screen pixels and the scale of the canvas it is on (the ring's thickness follows it);
    // none fades the ring out.
    void SetTarget(std::optional<engine::Rect> screenRect, float scale);
    const std::optional<engine::Rect>& target() const { return mTarget; }
    // Whether any of the ring is drawn, and where it is now (it may still be on its way to the target).
    bool visible() const { return mAlpha > 0; }
    engine::Rect currentRect() const { return mRect; }

    void LateUpdate() override;
    void OnDraw(graphics::Painter& painter) override;

private:
    std::optional<engine::Rect> mTarget;
    float mScale = 1;
    engine::Rect mRect;
    float mAlpha = 0;
};

}  // namespace ui
