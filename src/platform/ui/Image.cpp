/*
 * Picks one of three shapes, in the same order for drawing and for clipping: the sprite if there
 * is one, else a rounded rect if cornerRadius is positive, else a plain rect. DrawMode packs the
 * sprite settings for both paths, so a clip follows what is drawn.
 */
#include "platform/ui/Image.h"

#include "platform/engine/ReferenceMap.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/RectTransform.h"

namespace ui {

graphics::SpriteDraw Image::DrawMode() const {
    graphics::SpriteDraw d;
    d.type = type;
    d.preserveAspect = preserveAspect;
    d.fillCenter = fillCenter;
    d.fillMethod = fillMethod;
    d.fillAmount = fillAmount;
    d.fillOrigin = fillOrigin;
    d.fillClockwise = fillClockwise;
    d.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    return d;
}

void Image::SetNativeSize() {
    graphics::Sprite* s = m_Sprite.get();
    RectTransform* rt = rectTransform();
    if (!s || !rt)
        return;
    // Anchors must coincide first, since sizeDelta equals the rect's size only when they do not
    // stretch with the parent.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

float Image::preferredWidth() const {
    graphics::Sprite* s = m_Sprite.get();
    // At 100 pixels per unit a sprite 64 pixels wide prefers 64; at 200 it prefers 32.
    return s ? s->rect().width * 100.0f / s->pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    graphics::Sprite* s = m_Sprite.get();
    return s ? s->rect().height * 100.0f / s->pixelsPerUnit() : 0.0f;
}

void Image::OnDraw(graphics::Painter& painter) {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    engine::Rect r = rt->rect();
    engine::Color c = drawColor();
    if (c.a <= 0)
        return;
    if (graphics::Sprite* s = m_Sprite.get()) {
        painter.DrawSprite(s, r, c, DrawMode());
    } else if (cornerRadius > 0) {
        painter.FillRoundedRect(r, cornerRadius, c);
    } else {
        painter.FillRect(r, c);
    }
}

void Image::PushClip(graphics::Painter& painter) const {
    RectTransform* rt = rectTransform();
    // Without a RectTransform an empty rect is still pushed, so each call adds one clip. The
    // colour is not consulted: a fully transparent image draws nothing yet still clips.
    engine::Rect r = rt ? rt->rect() : engine::Rect{};
    if (graphics::Sprite* s = m_Sprite.get()) {
        painter.PushClipSprite(s, r, DrawMode());
    } else if (cornerRadius > 0) {
        painter.PushClipRoundedRect(r, cornerRadius);
    } else {
        painter.PushClipRect(r);
    }
}

}  // namespace ui
