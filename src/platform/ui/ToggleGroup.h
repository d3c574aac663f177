#pragma once
// Keeps at most one of its toggles on; with allowSwitchOff false a click cannot turn the last one off.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace ui {

class Toggle;

class ToggleGroup : public engine::Behaviour {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<ToggleGroup, engine::Behaviour>(&ToggleGroup::allowSwitchOff);
    }

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off (notifying them).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    std::vector<engine::Ref<Toggle>> mToggles;
};

}  // namespace ui
