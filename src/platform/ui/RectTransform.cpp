/*
 * Turns anchors, pivot, anchored position and size delta into a resolved size and a local
 * position, relative to the parent's rect. The setters store their inputs and then call Resolve,
 * which reads the parent's cached size, updates this rect and passes a size change down to the
 * children. A parent must therefore be resolved before its children. Setting the local position
 * runs the other way and derives the anchored position from it.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace ui {

using engine::Vector2;
using engine::Vector3;

// A parent that is no RectTransform, or none at all, counts as a zero-sized rect at the origin:
// anchors then have no effect and the size delta is the size.
void RectTransform::ParentRect(Vector2& size, Vector2& min) const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
        size = p->mSize;
        min = {-p->mPivot.x * p->mSize.x, -p->mPivot.y * p->mSize.y};
    } else {
        size = {};
        min = {};
    }
}

// Along one axis, with a parent 200 wide, pivot 0.5 (left edge at -100), anchors 0.25 to 0.75 and
// a size delta of -20, the size is 200 * 0.5 - 20 = 80. With an own pivot of 0 the reference point
// is -100 + 200 * 0.25 = -50, to which the anchored position is added.
void RectTransform::Resolve(bool forceChildren) {
    Vector2 ps, pmin;
    ParentRect(ps, pmin);
    Vector2 size{ps.x * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x,
                 ps.y * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y};
    Vector2 ref{pmin.x + ps.x * (mAnchorMin.x + (mAnchorMax.x - mAnchorMin.x) * mPivot.x),
                pmin.y + ps.y * (mAnchorMin.y + (mAnchorMax.y - mAnchorMin.y) * mPivot.y)};
    Vector3 lp = localPosition();
    // The base version is called on purpose: the override would compute the anchored position back
    // from this point. Depth is not part of the layout, so z is kept.
    Transform::SetLocalPosition({ref.x + mAnchoredPosition.x, ref.y + mAnchoredPosition.y, lp.z});
    bool sizeChanged = size != mSize;
    // Stored before the children are visited, because they read it through ParentRect.
    mSize = size;
    // Children depend on this rect's size and pivot, not on where it lies, so a mere move stops
    // here.
    if (!sizeChanged && !forceChildren)
        return;
    for (Transform* c : children()) {
        if (auto* rc = dynamic_cast<RectTransform*>(c))
            rc->Resolve(false);
    }
}

void RectTransform::OnParentChanged() {
    Resolve(false);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == mAnchorMin)
        return;
    mAnchorMin = v;
    Resolve(false);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == mAnchorMax)
        return;
    mAnchorMax = v;
    Resolve(false);
}
// Both anchors change before the single Resolve, so children are never laid out against a
// half-changed rect.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == mAnchorMin && max == mAnchorMax)
        return;
    mAnchorMin = min;
    mAnchorMax = max;
    Resolve(false);
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == mAnchoredPosition)
        return;
    mAnchoredPosition = v;
    Resolve(false);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == mSizeDelta)
        return;
    mSizeDelta = v;
    Resolve(false);
}
void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta) {
    if (anchorMin == mAnchorMin && anchorMax == mAnchorMax && anchoredPosition == mAnchoredPosition &&
        sizeDelta == mSizeDelta) {
        return;
    }
    mAnchorMin = anchorMin;
    mAnchorMax = anchorMax;
    mAnchoredPosition = anchoredPosition;
    mSizeDelta = sizeDelta;
    Resolve(false);
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == mPivot)
        return;
    mPivot = v;
    // Children measure from this rect's lower-left corner, which moved.
    Resolve(true);
}

Vector2 RectTransform::offsetMin() const {
    return mAnchoredPosition - Vector2::Scale(mSizeDelta, mPivot);
}
Vector2 RectTransform::offsetMax() const {
    return mAnchoredPosition + Vector2::Scale(mSizeDelta, Vector2::one() - mPivot);
}
// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, position 0
// and size delta 100, going from -50 to -30 gives size delta 80 and position 10, so offsetMax is
// still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    mSizeDelta -= offset;
    mAnchoredPosition += Vector2::Scale(offset, Vector2::one() - mPivot);
    Resolve(false);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    mSizeDelta += offset;
    mAnchoredPosition += Vector2::Scale(offset, mPivot);
    Resolve(false);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    engine::Rect r = rect();
    return {Vector3{r.xMin(), r.yMin()}, Vector3{r.xMin(), r.yMax()}, Vector3{r.xMax(), r.yMax()},
            Vector3{r.xMax(), r.yMin()}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    engine::Matrix2D m = LocalToWorldMatrix();
    // The matrix is two-dimensional, so all four corners share this object's own depth.
    float z = position().z;
    for (auto& p : c) {
        Vector2 w = m.MultiplyPoint({p.x, p.y});
        p = {w.x, w.y, z};
    }
    return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 ps, pmin;
    ParentRect(ps, pmin);
    Vector2 sd = mSizeDelta;
    // The part of the size that the anchors supply: stretched across a parent 200 wide, a wanted
    // size of 150 needs a size delta of -50.
    float span = i == 0 ? ps.x * (mAnchorMax.x - mAnchorMin.x) : ps.y * (mAnchorMax.y - mAnchorMin.y);
    (i == 0 ? sd.x : sd.y) = size - span;
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    Vector2 amin = mAnchorMin, amax = mAnchorMax, ap = mAnchoredPosition, sd = mSizeDelta;
    auto comp = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    comp(amin) = a;
    comp(amax) = a;
    comp(sd) = size;
    float piv = axis == 0 ? mPivot.x : mPivot.y;
    // The position is that of the pivot, measured inwards from the edge. For the right edge, inset
    // 10, size 100 and pivot 0.5 give -10 - 50 = -60, which puts the rect's right side at -10.
    comp(ap) = end ? -inset - size * (1 - piv) : inset + size * piv;
    mAnchorMin = amin;
    mAnchorMax = amax;
    mAnchoredPosition = ap;
    mSizeDelta = sd;
    Resolve(false);
}

// The inverse of the position step in Resolve, with the same reference point. The size does not
// depend on the position, so no Resolve follows.
void RectTransform::SetLocalPosition(Vector3 p) {
    Vector2 ps, pmin;
    ParentRect(ps, pmin);
    Vector2 ref{pmin.x + ps.x * (mAnchorMin.x + (mAnchorMax.x - mAnchorMin.x) * mPivot.x),
                pmin.y + ps.y * (mAnchorMin.y + (mAnchorMax.y - mAnchorMin.y) * mPivot.y)};
    mAnchoredPosition = {p.x - ref.x, p.y - ref.y};
    Transform::SetLocalPosition(p);
}

engine::Matrix2D RectTransform::LocalMatrix() const {
    Vector3 p = localPosition();
    Vector3 s = localScale();
    float rot = localRotation();
    // Unrotated rects need just scale and translation, so the general composition is skipped.
    if (rot == 0.0f)
        return {s.x, 0, 0, s.y, p.x, p.y};
    return engine::Matrix2D::TRS({p.x, p.y}, rot, {s.x, s.y});
}

}  // namespace ui
