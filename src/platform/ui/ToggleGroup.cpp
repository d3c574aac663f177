/*
 * Holds the registered toggles and turns the others off when one goes on. Toggles register and
 * unregister themselves as they are enabled, disabled or moved, so the queries here see only those
 * currently registered.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace ui {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    engine::Ref<Toggle> ref(toggle);
    if (std::find(mToggles.begin(), mToggles.end(), ref) == mToggles.end())
        mToggles.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    engine::Ref<Toggle> ref(toggle);
    mToggles.erase(std::remove(mToggles.begin(), mToggles.end(), ref), mToggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Walks a copy, since a callback may disable or regroup a toggle and so change mToggles during
    // the loop.
    for (const auto& ref : std::vector<engine::Ref<Toggle>>(mToggles)) {
        Toggle* t = ref.get();
        if (!t || t == toggle || !t->isOn())
            continue;
        // Written directly instead of through Set, so the group is not asked again for each toggle
        // it turns off.
        t->m_IsOn = false;
        t->PlayEffect();
        if (sendCallback)
            t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(mToggles.begin(), mToggles.end(), [](const auto& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : mToggles) {
        if (r && r->isOn())
            out.push_back(r.get());
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Set would put the last toggle back on when no other is on.
    allowSwitchOff = true;
    for (const auto& ref : std::vector<engine::Ref<Toggle>>(mToggles)) {
        if (Toggle* t = ref.get()) {
            if (sendCallback) {
                t->SetIsOn(false);
            } else {
                t->SetIsOnWithoutNotify(false);
            }
        }
    }
    allowSwitchOff = old;
}

}  // namespace ui
