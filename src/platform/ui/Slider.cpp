/*
 * Keeps a value inside its range and shows it through the anchors of a fill and a handle. Pointer
 * input runs through UpdateDrag, which turns a position into a 0 to 1 share, then through
 * SetNormalizedValue into Set. Set clamps, redraws and notifies, and changes to the range or to
 * rounding go through it too.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/RectTransformUtility.h"

namespace ui {

void Slider::SetMinValue(float v) {
    m_MinValue = v;
    // Clamps the old value to the new range and notifies if it changed. The redraw is still needed
    // when it did not: value 5 in 0 to 10 moves from half to a quarter when the maximum becomes
    // 20.
    Set(m_Value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    m_MaxValue = v;
    Set(m_Value, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    m_WholeNumbers = v;
    Set(m_Value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // NaN or infinity would spread into the anchors, so the minimum is used instead.
    if (!std::isfinite(v))
        v = m_MinValue;
    // The ends may be given in either order.
    float lo = std::fmin(m_MinValue, m_MaxValue), hi = std::fmax(m_MinValue, m_MaxValue);
    v = engine::Mathf::Clamp(v, lo, hi);
    if (m_WholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // Setting the same value again raises no event, which also ends loops where a listener writes
    // the value back.
    if (nv == m_Value)
        return;
    m_Value = nv;
    // The visuals are updated first, so listeners find them matching the new value.
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(m_Value);
}

float Slider::normalizedValue() const {
    // An empty range has no share to compute, and 0 avoids dividing by zero.
    if (engine::Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0;
    return engine::Mathf::InverseLerp(m_MinValue, m_MaxValue, m_Value);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(engine::Mathf::Lerp(m_MinValue, m_MaxValue, v));
}

// Positions are set as anchors, so they follow when the parent is resized. Value 3 in 0 to 10
// fills 0 to 0.3 with the handle at 0.3; reversed, the fill is 0.7 to 1 and the handle sits at
// 0.7.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        engine::Vector2 mn{0, 0}, mx{1, 1};
        if (reverse()) {
            (a == 0 ? mn.x : mn.y) = 1 - n;
        } else {
            (a == 0 ? mx.x : mx.y) = n;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        engine::Vector2 mn{0, 0}, mx{1, 1};
        float p = reverse() ? 1 - n : n;
        (a == 0 ? mn.x : mn.y) = p;
        (a == 0 ? mx.x : mx.y) = p;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The value follows the pointer along the parent of the fill (the fill area), else the slider itself.
    RectTransform* area = nullptr;
    // The fill itself grows and shrinks with the value, so only its parent gives a steady length
    // to measure against.
    if (RectTransform* fill = fillRect.get())
        area = dynamic_cast<RectTransform*>(fill->parent());
    if (!area)
        area = dynamic_cast<RectTransform*>(transform());
    if (!area)
        return;
    engine::Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            area, eventData.position, eventData.pointerPressRaycast.eventCamera.get(), local)) {
        return;
    }
    engine::Rect r = area->rect();
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0)
        return;
    // With an area from -100 to 100, a local x of 50 gives 150 / 200, or 0.75. A reversed slider
    // takes 0.25.
    float t = axis() == 0 ? (local.x - r.xMin()) / size : (local.y - r.yMin()) / size;
    t = engine::Mathf::Clamp01(t);
    SetNormalizedValue(reverse() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base call selects the control and shows it pressed before the value jumps to the
    // pointer.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
        return;
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
        return;
    UpdateDrag(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Corrects a stored value outside the range without raising onValueChanged.
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

}  // namespace ui
