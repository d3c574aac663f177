/*
 * Derives the rect's size from the stored ratio and writes it back to the `RectTransform`.
 * Enabling, either setter and the horizontal layout pass all end in `UpdateRect`, which does
 * nothing without a `RectTransform`. The setters store their value even while disabled, and it
 * takes effect on the next enable.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <algorithm>

#include "platform/ui/LayoutRebuilder.h"

namespace ui {

void AspectRatioFitter::OnEnable() {
    LayoutRebuilder::Register(this);
    UpdateRect();
}
void AspectRatioFitter::OnDisable() {
    LayoutRebuilder::Unregister(this);
}

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    m_AspectMode = mode;
    if (isActiveAndEnabled())
        UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    // NaN and infinities (a zero-sized picture) fall back to square rather than poisoning the layout.
    if (!(ratio == ratio) || ratio > 1e30f || ratio < -1e30f)
        ratio = 1.0f;
    // Zero and negative ratios become 0.001, so the divisions in `UpdateRect` never divide by
    // zero.
    m_AspectRatio = std::clamp(ratio, 0.001f, 1000.0f);
    if (isActiveAndEnabled())
        UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect)
        return;
    engine::Rect r = rect->rect();
    switch (m_AspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.height * m_AspectRatio);
            return;
        case AspectMode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.width / m_AspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            auto* parent = dynamic_cast<RectTransform*>(rect->parent());
            engine::Vector2 ps = parent ? parent->rect().size() : engine::Vector2{};
            engine::Vector2 sd{0, 0};
            // For a 200 x 100 parent and ratio 1, the parent is wider. Fitting takes the else
            // branch with `sd.x` = -100, giving 100 x 100; enveloping sets `sd.y` = 100, giving
            // 200 x 200.
            bool parentWider = ps.y * m_AspectRatio < ps.x;
            // Fit follows the narrower side of the parent, envelope the wider one.
            if (parentWider ^ (m_AspectMode == AspectMode::FitInParent)) {
                sd.y = ps.x / m_AspectRatio - ps.y;
            } else {
                sd.x = ps.y * m_AspectRatio - ps.x;
            }
            // With the anchors on the parent's corners, the size delta is added to the parent's
            // size.
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetAnchoredPosition({0, 0});
            rect->SetSizeDelta(sd);
            return;
        }
    }
}

}  // namespace ui
