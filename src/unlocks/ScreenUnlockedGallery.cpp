/*
 * Fills the gallery grid by cloning one button template per toy. Awake makes sure there is an
 * unlock map and then calls BuildGrid, which walks the units in enumeration order, skips those it
 * cannot show and sets picture, dimming and animator state on each clone. These are read once
 * while building, so a later unlock does not change buttons that already exist. A tap passes the
 * unit to the reward popup.
 */
#include "unlocks/ScreenUnlockedGallery.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/Image.h"
#include "screens/ScreenManager.h"
#include "unlocks/FromGallery.h"
#include "unlocks/UnlockManager.h"
#include "unlocks/UnlockPictures.h"

int ScreenUnlockedGallery::StateOf(const Unlockable& aUnit) {
    // Tested first, so a locked unit gives 0 whatever its scanned flag says. The three numbers are
    // the values the "GalleryToy" controller compares "State" with.
    if (!aUnit.unlocked)
        return 0;
    return aUnit.scanned ? 1 : 2;
}

void ScreenUnlockedGallery::Awake() {
    BaseScreen::Awake();
    // A map set beforehand is kept. This must come before BuildGrid, which builds nothing without
    // a map.
    if (!unlockMap)
        unlockMap = UnlockManager::Instance()->unlockMap;
    BuildGrid();
}

void ScreenUnlockedGallery::BuildGrid() {
    if (!unlockMap || !m_ButtonTemplate || !m_layoutGroup)
        return;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        // The map's operator[] throws for an absent key, so presence is checked first.
        if (!unlockMap->ContainsKey(key))
            continue;
        // Points into the shared map. The click handler keeps this pointer, so the popup gets the
        // unit's record itself and not a snapshot from build time.
        Unlockable* unit = &(*unlockMap)[key];
        graphics::Sprite* picture = unit->available ? UnlockPictures::Load(unit->UI_ToyUnlockable) : nullptr;
        // Unreleased toys and toys without a picture get no button, so the grid closes up without
        // gaps.
        if (!picture)
            continue;
        SmartButton* button = engine::Object::Instantiate(m_ButtonTemplate.get(), m_layoutGroup.get());
        button->gameObject()->name = "BTN_" + engine::Enum<EUnlocks>::Name(key);
        button->transform()->SetLocalScale({1, 1, 1});
        // The template is inactive, and so is its clone until this call.
        button->gameObject()->SetActive(true);
        if (engine::Transform* icon = button->transform()->Find(ICON_PATH)) {
            if (auto* image = icon->gameObject()->GetComponent<ui::Image>()) {
                image->SetSprite(picture);
                // Halves the opacity and leaves the picture's colours alone.
                if (!unit->unlocked)
                    image->SetColor({1, 1, 1, 0.5f});
            }
        }
        if (auto* animator = button->GetComponent<animation::Animator>())
            animator->SetInteger("State", StateOf(*unit));
        button->onClick.AddListener(
            [unit] {
                ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_ScanReward, std::any(FromGallery{unit}),
                                                             EScreenHistory::None);
            },
            this);
    }
}

void ScreenUnlockedGallery::RemapReferences(engine::ReferenceMap& map) {
    map(m_ButtonTemplate);
    map(m_layoutGroup);
    BaseScreen::RemapReferences(map);
}
