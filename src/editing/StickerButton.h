#pragma once
// One toggle of the sticker drawer: the sticker's picture and name, the unlock entry that owns it, and its
// position in the sticker library. A locked sticker shows a padlock over its dimmed picture.
#include "comic/EStickerList.h"
#include "comic/Sticker.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"
#include "unlocks/Unlockable.h"
#include "widgets/SmartToggle.h"

class StickerButton : public engine::Behaviour {
public:
    engine::Ref<ui::Image> m_Icon;
    engine::Ref<ui::TextBase> m_Text;
    engine::Ref<engine::GameObject> m_Lock;  // the padlock, shown while locked
    Unlockable* unlockable = nullptr;        // an entry of the unlock registry's map, which outlives the popup
    int stickerIndex = 0;
    Sticker sticker;  // an own copy of the library entry

    EStickerList type() const { return sticker.Type(); }
    SmartToggle* smartToggle() const { return GetComponent<SmartToggle>(); }
    // Shows the locked look: the padlock over the dimmed picture.
    void SetLocked(bool locked);

    void Start() override;
    void RemapReferences(engine::ReferenceMap& map) override;
};
