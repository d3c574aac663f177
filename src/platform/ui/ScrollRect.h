#pragma once
// A viewport onto larger content that a drag moves, with inertia after release and elastic (or clamped)
// edges. Normalised positions run from 0 (left, bottom) to 1 (right, top) of the scrollable range.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace ui {

class ScrollRect : public engine::Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // Unrestricted never corrects the position, Elastic lets it overshoot and springs it back, and
    // Clamped stops it at the edge.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<ScrollRect, engine::Behaviour>(
            &ScrollRect::content, &ScrollRect::viewport, &ScrollRect::horizontal, &ScrollRect::vertical,
            &ScrollRect::movementType, &ScrollRect::elasticity, &ScrollRect::inertia, &ScrollRect::decelerationRate,
            &ScrollRect::onValueChanged, &ScrollRect::followFocus);
    }

    engine::Ref<RectTransform> content;
    engine::Ref<RectTransform> viewport;  // none: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    engine::Event<engine::Vector2> onValueChanged;
    // Whether the keyboard focus scrolls the view to the control it lands on. A view that turns its pages itself
    // (a comic flipped page by page) turns it off: its controls out of sight are then out of the focus's reach.
    bool followFocus = true;

    // In anchored-position units per second.
    engine::Vector2 velocity() const { return mVelocity; }
    void SetVelocity(engine::Vector2 v) { mVelocity = v; }
    void StopMovement() { mVelocity = {}; }

    engine::Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(engine::Vector2 v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    // Scrolls the content the least distance that brings `target` (a rect inside it) into the viewport with
    // `margin` to spare on each side, within the content's bounds; a target larger than the view shows its start.
    void ScrollIntoView(const RectTransform* target, float margin = 0);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        engine::Vector2 min, max;
        engine::Vector2 size() const { return max - min; }
        // Compares floats exactly, so even a tiny move of either rect counts as a change.
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* viewRect() const;
    void UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    engine::Vector2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, engine::Vector2 delta) const;
    void SetContentAnchoredPosition(engine::Vector2 position);
    // Axis 0 is x and axis 1 is y.
    void SetNormalizedPosition(float value, int axis);

    // Both start points are valid only while mDragging is true.
    engine::Vector2 mPointerStartLocalCursor;
    engine::Vector2 mContentStartPosition;
    engine::Vector2 mVelocity;
    bool mDragging = false;
    engine::Vector2 mPrevPosition;
    Bounds mPrevView, mPrevContent;
    bool mHasPrev = false;
};

}  // namespace ui
