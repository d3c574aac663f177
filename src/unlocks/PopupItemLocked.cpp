/*
 * Shows the picture of the toy that opens a locked item and offers two ways out. Awake wires the
 * buttons, and OnInit fills in the picture from the unit passed as parameter. Closing only hides
 * the popup, while the scan button hides it and then opens the scan screen.
 */
#include "unlocks/PopupItemLocked.h"

#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"
#include "unlocks/UnitParameter.h"
#include "unlocks/UnlockPictures.h"
#include "unlocks/Unlockable.h"

void PopupItemLocked::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    if (m_CloseButton)
        m_CloseButton->onClick.AddListener([] { ScreenManager::Instance()->Hide(EScreen::Popup_ItemLocked); }, this);
    if (m_ScanButton)
        m_ScanButton->onClick.AddListener(
            [] {
                ScreenManager::Instance()->Hide(EScreen::Popup_ItemLocked);
                ScreenManager::Instance()->Show(EScreen::Screen_UnlockReward, EScreenHistory::Register);
            },
            this);
}

void PopupItemLocked::OnInit(const std::any& aParameter) {
    // Without a unit or an image the picture is left as it was.
    if (Unlockable* unit = UnitParameter::From(aParameter); unit && toyImage)
        toyImage->SetSprite(UnlockPictures::Load(unit->UI_BlockIcon));
    if (toyText)
        toyText->SetText("");
}

void PopupItemLocked::RemapReferences(engine::ReferenceMap& map) {
    map(toyImage);
    map(toyText);
    map(m_CloseButton);
    map(m_ScanButton);
    BaseScreen::RemapReferences(map);
}
