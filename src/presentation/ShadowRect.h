#pragma once
// Four shadow bands around a highlighted area (first-time guidance): each band reaches from its edge of the
// screen to the area's edge, given as anchor fractions 0..1, and the area can glide to a new place.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/ui/RectTransform.h"

class ShadowRect : public engine::Behaviour {
public:
    engine::Ref<ui::RectTransform> shadowTop;
    engine::Ref<ui::RectTransform> shadowLeft;
    engine::Ref<ui::RectTransform> shadowRight;
    engine::Ref<ui::RectTransform> shadowBottom;

    float Top() const { return mTop; }
    void SetTop(float value);
    float Left() const { return mLeft; }
    void SetLeft(float value);
    float Bottom() const { return mBottom; }
    void SetBottom(float value);
    float Right() const { return mRight; }
    void SetRight(float value);

    // Blends the four values to their destinations over the time (frame by frame, no final exact step).
    engine::Task<> AnimateTo(float destinationTop, float destinationLeft, float destinationBottom,
                             float destinationRight, float aTransitionTime);

    void Start() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    float mTop = 0, mLeft = 0, mBottom = 0, mRight = 0;
};
