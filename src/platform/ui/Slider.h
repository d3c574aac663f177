#pragma once
// A value between a minimum and a maximum, shown by a fill rect and a handle, set by pressing and
// dragging along its rect. Every change of the value raises `onValueChanged`; SetValueWithoutNotify is silent.
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace ui {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other) : Selectable(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Slider, Selectable>(&Slider::onValueChanged, &Slider::fillRect, &Slider::handleRect,
                                                  &Slider::direction, &Slider::m_MinValue, &Slider::m_MaxValue,
                                                  &Slider::m_WholeNumbers, &Slider::m_Value);
    }

    engine::Event<float> onValueChanged;
    engine::Ref<RectTransform> fillRect;
    engine::Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float minValue() const { return m_MinValue; }
    float maxValue() const { return m_MaxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool v);

    float value() const { return m_Value; }
    // Clamped to the range (and rounded with whole numbers).
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reverse() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;
};

}  // namespace ui
