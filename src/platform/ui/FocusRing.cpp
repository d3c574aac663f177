/*
 * Eases an outline towards a target rectangle and strokes it in two layers. SetTarget only stores
 * the goal; LateUpdate moves the shared rectangle and opacity towards it each frame, and OnDraw
 * reads them without changing them. Losing the target fades the outline where it stands, so a
 * target set mid-fade is reached by gliding from there.
 */
#include "platform/ui/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Theme.h"

namespace ui {

namespace {

engine::Rect Grown(const engine::Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

engine::Rect Lerp(const engine::Rect& a, const engine::Rect& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
            a.height + (b.height - a.height) * t};
}

bool Near(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kPixel = 0.5f;
    return std::abs(a.x - b.x) < kPixel && std::abs(a.y - b.y) < kPixel && std::abs(a.width - b.width) < kPixel &&
           std::abs(a.height - b.height) < kPixel;
}

engine::Color Faded(engine::Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace

void FocusRing::SetTarget(std::optional<engine::Rect> screenRect, float scale) {
    mTarget = screenRect;
    if (scale > 0)
        mScale = scale;
}

void FocusRing::LateUpdate() {
    // The exponential makes the easing independent of frame rate: at 1/60 s, k is about 0.28.
    const float k = 1.0f - std::exp(-kEaseRate * engine::Time::unscaledDeltaTime());
    if (!mTarget) {
        // Scaling alone would never reach zero, so small values snap to it.
        mAlpha = mAlpha < 0.02f ? 0.0f : mAlpha * (1.0f - k);
        return;
    }
    // Must precede the opacity change below: only a fully hidden ring restarts enlarged, a 200x80
    // target from 250x130.
    if (mAlpha <= 0)
        mRect = Grown(*mTarget, std::max(mTarget->width, mTarget->height) * kGrowFrom * 0.5f);
    mRect = Near(mRect, *mTarget) ? *mTarget : Lerp(mRect, *mTarget, k);
    // The 0.01 floor keeps a zero time step from repeating that restart.
    mAlpha = mAlpha > 0.98f ? 1.0f : std::max(0.01f, mAlpha + (1.0f - mAlpha) * k);
}

void FocusRing::OnDraw(graphics::Painter& painter) {
    if (mAlpha <= 0)
        return;
    const float gap = Theme::kFocusRingGap * mScale;
    const float band = std::max(3.0f, Theme::kFocusRingWidth * mScale);
    const float edge = std::max(1.5f, Theme::kFocusRingEdgeWidth * mScale);
    // The line is centred on the path: the path runs through the middle of the band, outside the gap.
    const float out = gap + edge + band * 0.5f;
    const engine::Rect path = Grown(mRect, out);
    const float radius = Theme::kButtonRadius * mScale + out;
    // The wider dark stroke goes first, so the light one leaves an edge showing on both sides.
    painter.StrokeRoundedRect(path, radius, band + 2 * edge, Faded(Theme::kFocusRingEdge, mAlpha));
    painter.StrokeRoundedRect(path, radius, band, Faded(Theme::kFocusRing, mAlpha));
}

}  // namespace ui
