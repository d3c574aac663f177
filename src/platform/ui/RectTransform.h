#pragma once
// A Transform laid out in its parent's rectangle: anchors (normalised points of the parent rect), a pivot
// (normalised point of its own rect), an anchored position (pivot relative to the anchor reference point)
// and a size delta (size relative to the distance between the anchors). The local position follows from
// these and is kept up to date when the parent's rectangle changes.
#include <array>

#include "platform/engine/Rect.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"

namespace ui {

class RectTransform : public engine::Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other) : Transform(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<RectTransform, Transform>(&RectTransform::mAnchorMin, &RectTransform::mAnchorMax,
                                                        &RectTransform::mAnchoredPosition, &RectTransform::mSizeDelta,
                                                        &RectTransform::mPivot, &RectTransform::mSize);
    }

    engine::Vector2 anchorMin() const { return mAnchorMin; }
    engine::Vector2 anchorMax() const { return mAnchorMax; }
    engine::Vector2 anchoredPosition() const { return mAnchoredPosition; }
    engine::Vector2 sizeDelta() const { return mSizeDelta; }
    engine::Vector2 pivot() const { return mPivot; }
    void SetAnchorMin(engine::Vector2 v);
    void SetAnchorMax(engine::Vector2 v);
    void SetAnchors(engine::Vector2 min, engine::Vector2 max);
    void SetAnchoredPosition(engine::Vector2 v);
    void SetSizeDelta(engine::Vector2 v);
    // Sets anchors, anchored position and size delta at once (layout groups use it).
    void SetLayout(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 anchoredPosition,
                   engine::Vector2 sizeDelta);
    // Moves the rectangle around the anchored position (the position of the pivot stays).
    void SetPivot(engine::Vector2 v);

    // Corner offsets from the anchors: lower-left and upper-right corner of the rect.
    engine::Vector2 offsetMin() const;
    engine::Vector2 offsetMax() const;
    void SetOffsetMin(engine::Vector2 v);
    void SetOffsetMax(engine::Vector2 v);

    // The rectangle in local space (its origin is the pivot).
    engine::Rect rect() const { return {-mPivot.x * mSize.x, -mPivot.y * mSize.y, mSize.x, mSize.y}; }
    // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vector3, 4> GetLocalCorners() const;
    std::array<engine::Vector3, 4> GetWorldCorners() const;

    // Sets the size along an axis, keeping the anchors (the size delta absorbs the change).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent and places the rect `inset` from it with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    void SetLocalPosition(engine::Vector3 p) override;
    engine::Matrix2D LocalMatrix() const override;

protected:
    void OnParentChanged() override;

private:
    // The parent's rect size and its lower-left corner in the parent's local space.
    void ParentRect(engine::Vector2& size, engine::Vector2& min) const;
    // Recomputes size and local position from the parent; tells the children when the size changed.
    void Resolve(bool forceChildren);

    engine::Vector2 mAnchorMin{0.5f, 0.5f};
    engine::Vector2 mAnchorMax{0.5f, 0.5f};
    engine::Vector2 mAnchoredPosition;
    engine::Vector2 mSizeDelta{100, 100};
    engine::Vector2 mPivot{0.5f, 0.5f};
    engine::Vector2 mSize{100, 100};  // the resolved rect size
};

}  // namespace ui
