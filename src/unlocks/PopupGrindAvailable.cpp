/*
 * Holds the granted unit between the popup's opening and the tap on okay. OnInit resolves and
 * stores it, and the listener set in Awake passes it on to the reward popup.
 */
#include "unlocks/PopupGrindAvailable.h"

#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"
#include "unlocks/UnitParameter.h"

void PopupGrindAvailable::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    if (okay)
        okay->onClick.AddListener(
            [this] {
                ScreenManager::Instance()->Hide(EScreen::Popup_GrindAvailable);
                // Read at tap time, not in Awake; without a unit the popup just closes.
                if (unlock)
                    ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_ScanReward, std::any(unlock),
                                                                 EScreenHistory::ClearAndRegister);
            },
            this);
}

void PopupGrindAvailable::OnInit(const std::any& aParameter) {
    unlock = UnitParameter::From(aParameter);
}

void PopupGrindAvailable::RemapReferences(engine::ReferenceMap& map) {
    map(okay);
    BaseScreen::RemapReferences(map);
}
