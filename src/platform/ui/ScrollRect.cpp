/*
 * Moves a content rect behind a viewport by dragging, gliding, springing back or direct requests.
 * Each path first measures both rects in the viewport's space with UpdateBounds, then asks
 * CalculateOffset how far the content would leave a gap, except that setting a normalized position
 * skips that check. The drag handlers place the content while a pointer holds it, and LateUpdate
 * takes over between drags. LateUpdate also derives the velocity from the content's movement
 * during a drag, so the glide after release depends on it running each frame.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransformUtility.h"

namespace ui {

using engine::Vector2;

namespace {

// Moves current towards target like a damped spring and updates velocity in place. The polynomial
// in e approximates exp(-x), which keeps long frames stable. dt must be above zero, because the
// overshoot branch divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; it then lands exactly
    // there with zero velocity instead of swinging back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / dt;
    }
    return output;
}

// Turns a pull past the edge into a shorter visible one that keeps its sign and approaches
// viewSize without exceeding it. With viewSize 550, a pull of 100 gives (1 - 1 / 1.1) * 550 = 50.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

// Without a viewport the object's own rect serves. The result is null when that transform is not a
// RectTransform, which UpdateBounds and ScrollIntoView check for.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get())
        return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Both bounds stay empty when either rect is missing, so CalculateOffset with no delta then asks
// for no correction.
void ScrollRect::UpdateBounds(Bounds& view, Bounds& cb) const {
    RectTransform* vr = viewRect();
    RectTransform* c = content.get();
    view = {};
    cb = {};
    if (!vr || !c)
        return;
    engine::Rect r = vr->rect();
    view = {r.min(), r.max()};
    // Content corners in the viewport's space.
    engine::Matrix2D toView = vr->WorldToLocalMatrix() * c->LocalToWorldMatrix();
    engine::Rect cr = c->rect();
    Vector2 corners[4] = {
        {cr.xMin(), cr.yMin()}, {cr.xMin(), cr.yMax()}, {cr.xMax(), cr.yMax()}, {cr.xMax(), cr.yMin()}};
    // Start from reversed extremes so the first corner replaces them. All four corners are needed
    // because a rotated content has its extremes at any of them.
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (Vector2 p : corners) {
        Vector2 q = toView.MultiplyPoint(p);
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    // Content smaller than the view behaves as if it were as large as the view, placed by its pivot.
    Vector2 size = mx - mn;
    Vector2 center = (mn + mx) * 0.5f;
    Vector2 excess = view.size() - size;
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        if (Axis(excess, a) > 0) {
            // Keeps the pivot's edge in place while the size grows. With a view of 0..100 and
            // content at 40..100 with pivot 1, the excess is 40, the center moves from 70 to 50
            // and the bounds become 0..100, so no correction follows.
            Axis(center, a) -= Axis(excess, a) * (Axis(pivot, a) - 0.5f);
            Axis(size, a) = Axis(view.size(), a);
        }
    }
    cb = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction to add after moving the content by delta so that it covers the view
// again. With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap on the left and
// gives -20. Axes that do not scroll give 0, and gaps within 0.001 are ignored as rounding.
Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& cb, Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted)
        return offset;
    Vector2 mn = cb.min, mx = cb.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = view.max.x - mx.x;
        float minOffset = view.min.x - mn.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = view.max.y - mx.y;
        float minOffset = view.min.y - mn.y;
        // The top edge is tested first here, as the left edge is above, so those edges win if both
        // sides show a gap.
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Axes that do not scroll keep their current value, whatever the caller computed for them.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c)
        return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal)
        position.x = cur.x;
    if (!vertical)
        position.y = cur.y;
    if (position != cur)
        c->SetAnchoredPosition(position);
}

void ScrollRect::ScrollIntoView(const RectTransform* target, float margin) {
    RectTransform* vr = viewRect();
    RectTransform* c = content.get();
    if (!vr || !c || !target)
        return;
    Bounds view, cb;
    UpdateBounds(view, cb);
    const engine::Matrix2D toView = vr->WorldToLocalMatrix() * target->LocalToWorldMatrix();
    const engine::Rect tr = target->rect();
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (Vector2 p : {Vector2{tr.xMin(), tr.yMin()}, Vector2{tr.xMax(), tr.yMax()}, Vector2{tr.xMin(), tr.yMax()},
                      Vector2{tr.xMax(), tr.yMin()}}) {
        const Vector2 q = toView.MultiplyPoint(p);
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    Vector2 delta;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical))
            continue;
        // The margin shrinks to half the space left beside the target, and to 0 when the target is
        // larger than the view. With a view of 0..100, a target at -30..-10 and margin 10, low is
        // 10 and the delta becomes 40, which puts the target at 10..30.
        const float room = std::max(0.0f, std::min(margin, (Axis(view.size(), a) - (Axis(mx, a) - Axis(mn, a))) / 2));
        const float low = Axis(view.min, a) + room, high = Axis(view.max, a) - room;
        // Rows are read from the top, columns from the left: a target too large for the view shows that end.
        const bool tooLarge = Axis(mx, a) - Axis(mn, a) > high - low;
        if (a == 1 && (tooLarge || Axis(mx, a) > high)) {
            Axis(delta, a) = high - Axis(mx, a);
        } else if (a == 0 && (tooLarge || Axis(mn, a) < low)) {
            Axis(delta, a) = low - Axis(mn, a);
        } else if (Axis(mn, a) < low) {
            Axis(delta, a) = low - Axis(mn, a);
        } else if (Axis(mx, a) > high) {
            Axis(delta, a) = high - Axis(mx, a);
        }
    }
    if (delta == Vector2{})
        return;
    if (movementType != MovementType::Unrestricted)
        delta += CalculateOffset(view, cb, delta);
    // The delta is in the viewport's space; the content moves in its parent's.
    const engine::Matrix2D toParent =
        (c->parent() ? c->parent()->WorldToLocalMatrix() : engine::Matrix2D::Identity()) * vr->LocalToWorldMatrix();
    // A leftover glide would carry the target away again.
    mVelocity = {};
    SetContentAnchoredPosition(c->anchoredPosition() + toParent.MultiplyVector(delta));
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    // Pressing stops a glide at once, before any drag begins. A content beyond its edge is still
    // pulled back by LateUpdate until the drag starts.
    mVelocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    // The cursor and content positions at the start are the fixed reference for the whole drag;
    // OnDrag measures from them.
    mPointerStartLocalCursor = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventData.pointerPressRaycast.eventCamera.get(), mPointerStartLocalCursor);
    mContentStartPosition = content->anchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!mDragging || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            viewRect(), eventData.position, eventData.pointerPressRaycast.eventCamera.get(), local)) {
        return;
    }
    Bounds view, cb;
    UpdateBounds(view, cb);
    // Computed from the start of the drag rather than added up per event, so rubber-band damping
    // does not accumulate.
    Vector2 position = mContentStartPosition + (local - mPointerStartLocalCursor);
    // The bounds show the content where it is now, so the delta passed is the distance from there
    // to the wanted position.
    Vector2 offset = CalculateOffset(view, cb, position - content->anchoredPosition());
    position += offset;
    // The offset has just put the content back at its edge; this lets it out again by the damped
    // amount. With a view 550 wide, an offset of -100 leaves it 50 past the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    // The velocity is kept, so LateUpdate can continue the movement as a glide.
    mDragging = false;
}

void ScrollRect::OnDisable() {
    mDragging = false;
    mVelocity = {};
}

// Moves the content when no drag holds it, measures velocity when one does, then reports changes.
// Unscaled time keeps scrolling independent of the game's time scale.
void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c)
        return;
    Bounds view, cb;
    UpdateBounds(view, cb);
    float dt = engine::Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(view, cb, {});
    if (dt > 0 && !mDragging && (offset != Vector2{} || mVelocity != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float speed = Axis(mVelocity, a);
                float cur = Axis(c->anchoredPosition(), a);
                // The target is the current position plus the correction, so the spring ends
                // exactly where the gap closes.
                Axis(position, a) = SmoothDamp(cur, cur + Axis(offset, a), speed, elasticity, dt);
                if (std::fabs(speed) < 1)
                    speed = 0;
                Axis(mVelocity, a) = speed;
            } else if (inertia) {
                // decelerationRate is the share of velocity left after one second, which makes the
                // glide independent of frame rate. At 0.25, half the speed remains after half a
                // second.
                Axis(mVelocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Axis(mVelocity, a)) < 1)
                    Axis(mVelocity, a) = 0;
                Axis(position, a) += Axis(mVelocity, a) * dt;
            } else {
                Axis(mVelocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The bounds still describe the content before this frame's move, so the whole step is
            // passed as the delta.
            position += CalculateOffset(view, cb, position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
        // Measured again because the change check below must see the moved content.
        UpdateBounds(view, cb);
    }
    if (mDragging && inertia && dt > 0) {
        // mPrevPosition must still hold the earlier frame's position here, so this block has to
        // stay above the one that updates it.
        Vector2 newVelocity = (c->anchoredPosition() - mPrevPosition) / dt;
        mVelocity = Vector2::Lerp(mVelocity, newVelocity, dt * 10);
    }
    if (!mHasPrev || view != mPrevView || cb != mPrevContent || c->anchoredPosition() != mPrevPosition) {
        // The first pass only records the state and notifies nobody. The state is stored before
        // the event fires, so a listener that scrolls again is noticed on the next frame.
        bool notify = mHasPrev;
        mPrevView = view;
        mPrevContent = cb;
        mPrevPosition = c->anchoredPosition();
        mHasPrev = true;
        if (notify)
            onValueChanged.Invoke(normalizedPosition());
    }
}

// 0 shows the left end and 1 the right. With a view of 0..100 and content at -50..250, 200 units
// are hidden and the result is 50 / 200 = 0.25. With nothing hidden it can only be 0 or 1.
float ScrollRect::horizontalNormalizedPosition() const {
    Bounds view, cb;
    UpdateBounds(view, cb);
    float hidden = cb.size().x - view.size().x;
    if (hidden <= 0.001f)
        return view.min.x > cb.min.x ? 1.0f : 0.0f;
    return (view.min.x - cb.min.x) / hidden;
}

// 0 shows the bottom and 1 the top, since y points up.
float ScrollRect::verticalNormalizedPosition() const {
    Bounds view, cb;
    UpdateBounds(view, cb);
    float hidden = cb.size().y - view.size().y;
    if (hidden <= 0.001f)
        return view.min.y > cb.min.y ? 1.0f : 0.0f;
    return (view.min.y - cb.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c)
        return;
    Bounds view, cb;
    UpdateBounds(view, cb);
    float hidden = Axis(cb.size(), axis) - Axis(view.size(), axis);
    // Where the content's lower edge must lie for this value. With view.min 0, 200 units hidden
    // and value 0.25 it is -50, and the local position shifts by the difference from the current
    // edge. The value is not clamped.
    float contentMin = Axis(view.min, axis) - value * hidden;
    engine::Vector3 lp = c->localPosition();
    float target = (axis == 0 ? lp.x : lp.y) + contentMin - Axis(cb.min, axis);
    if (std::fabs((axis == 0 ? lp.x : lp.y) - target) > 0.01f) {
        (axis == 0 ? lp.x : lp.y) = target;
        c->SetLocalPosition(lp);
        Axis(mVelocity, axis) = 0;
    }
}

}  // namespace ui
