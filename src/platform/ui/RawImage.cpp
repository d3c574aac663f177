/*
 * Draws a texture part over the object's rect, sizes that rect from the texture, and offers the
 * same area as a clip. Without a texture, drawing falls back to a plain colour fill and clipping
 * to the bare rect.
 */
#include "platform/ui/RawImage.h"

#include "platform/engine/ReferenceMap.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/RectTransform.h"

namespace ui {

void RawImage::SetNativeSize() {
    graphics::Texture* t = m_Texture.get();
    RectTransform* rt = rectTransform();
    if (!t || !rt)
        return;
    // Joined anchors span nothing, so the size delta set next is the whole size: a 200 x 100
    // texture with a uv width of 0.5 gives 100 x 100.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({t->width() * uvRect.width, t->height() * uvRect.height});
}

void RawImage::OnDraw(graphics::Painter& painter) {
    RectTransform* rt = rectTransform();
    graphics::Texture* t = m_Texture.get();
    if (!rt)
        return;
    engine::Color c = drawColor();
    if (c.a <= 0)
        return;
    if (!t) {
        painter.FillRect(rt->rect(), c);
        return;
    }
    painter.DrawTexture(t, rt->rect(), uvRect, c, material());
}

void RawImage::PushClip(graphics::Painter& painter) const {
    RectTransform* rt = rectTransform();
    engine::Rect r = rt ? rt->rect() : engine::Rect{};
    if (graphics::Texture* t = m_Texture.get()) {
        painter.PushClipTexture(t, r, uvRect);
    } else {
        painter.PushClipRect(r);
    }
}

}  // namespace ui
