#pragma once
// A toggle that tells changes made by the user (a primary click, or Enter or Space on the focused toggle, while
// active and interactable) from changes made by code: every change reaches OnValueChanged; a user's change then
// also reaches OnUserValueChanged.
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Toggle.h"

template <class T>
class BaseSmartToggle : public ui::Toggle {
public:
    virtual void OnUserValueChanged(bool aIsOn) { (void)aIsOn; }
    virtual void OnValueChanged(bool aIsOn) { (void)aIsOn; }

    void Awake() override {
        ui::Toggle::Awake();
        onValueChanged.AddListener(ValueListener());
    }
    void OnDestroy() override {
        onValueChanged.RemoveListener(ValueListener());
        ui::Toggle::OnDestroy();
    }
    void OnPointerClick(ui::PointerEventData& eventData) override {
        if (eventData.button == ui::PointerEventData::InputButton::Left)
            UserToggle();
    }
    void OnSubmit(ui::BaseEventData&) override { UserToggle(); }

private:
    void UserToggle() {
        if (!IsActive() || !IsInteractable())
            return;
        SetIsOn(!isOn());
        OnUserValueChanged(isOn());
    }
    void HandleValueChanged(bool aIsOn) { OnValueChanged(aIsOn); }
    engine::Delegate<bool> ValueListener() {
        return engine::Delegate<bool>(this, &BaseSmartToggle::HandleValueChanged, "OnValueChanged");
    }
};
