/*
 * Keeps an on/off state, shows it through the graphic's alpha and settles it with an optional
 * group. Clicks, submits and both setters end in Set, which stores the value, lets the group
 * react, updates the graphic and then raises the event. A toggle is registered with its group only
 * while enabled.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace ui {

ToggleGroup* Toggle::group() const {
    return m_Group.get();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = m_Group.get())
        old->UnregisterToggle(this);
    // An inactive toggle just remembers the group; OnEnable registers it later.
    m_Group = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (m_IsOn)
            g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (m_IsOn == value)
        return;
    // Stored before the group is asked, because AnyTogglesOn reads this toggle's state too.
    m_IsOn = value;
    ToggleGroup* g = m_Group.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (m_IsOn) {
            // The others go off first: with A on, turning B on raises A's false before B's true.
            g->NotifyToggleOn(this, notify);
        } else if (!g->AnyTogglesOn() && !g->allowSwitchOff) {
            // The group needs one toggle on: this one stays on.
            m_IsOn = true;
            PlayEffect();
            // The state ends as it began, so no event is raised.
            return;
        }
    }
    PlayEffect();
    if (notify)
        onValueChanged.Invoke(m_IsOn);
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic.get()) {
        engine::Color t = g->tint();
        t.a = m_IsOn ? 1.0f : 0.0f;
        g->SetTint(t);
    }
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable())
        return;
    SetIsOn(!m_IsOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_Group.get()) {
        g->RegisterToggle(this);
        if (m_IsOn)
            g->NotifyToggleOn(this);
    }
    // Brings the graphic in line with a state that was set without passing through Set.
    PlayEffect();
}

void Toggle::OnDisable() {
    // m_Group is kept, so enabling again rejoins the same group.
    if (ToggleGroup* g = m_Group.get())
        g->UnregisterToggle(this);
    Selectable::OnDisable();
}

}  // namespace ui
