#pragma once
// One toggle of the sound drawer: the sound, the unlock entry that owns it and whether it was open when the
// drawer was built. The no-sound toggle carries one too, with the sound None.
#include <string>

#include "comic/EPanelSound.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TextBase.h"
#include "unlocks/Unlockable.h"
#include "widgets/SmartToggle.h"

class PanelSoundButton : public engine::Behaviour {
public:
    Unlockable* unlockable = nullptr;  // an entry of the unlock registry's map, which outlives the popup
    EPanelSound soundEnum = EPanelSound::None;
    bool unlocked = true;
    std::string soundName;
    engine::Ref<ui::TextBase> textField;
    engine::Ref<engine::GameObject> m_Lock;  // the padlock, shown while locked

    SmartToggle* smartToggle() const { return GetComponent<SmartToggle>(); }

    void RemapReferences(engine::ReferenceMap& map) override {
        map(textField);
        map(m_Lock);
        engine::Behaviour::RemapReferences(map);
    }
};
