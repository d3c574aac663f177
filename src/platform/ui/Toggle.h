#pragma once
// An on/off control. Every change of `isOn` raises `onValueChanged`, whoever makes it; SetIsOnWithoutNotify
// changes the state silently. A click flips the state while active and interactable. In a group, turning one
// toggle on turns the others off.
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other) : Selectable(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Toggle, Selectable>(&Toggle::onValueChanged, &Toggle::graphic, &Toggle::m_IsOn,
                                                  &Toggle::m_Group);
    }

    engine::Event<bool> onValueChanged;
    // Shown while on (the check mark).
    engine::Ref<Graphic> graphic;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Flips the state as a click does (when active and interactable).
    void InternalToggle();

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void PlayEffect();

    bool m_IsOn = false;
    engine::Ref<ToggleGroup> m_Group;
};

}  // namespace ui
