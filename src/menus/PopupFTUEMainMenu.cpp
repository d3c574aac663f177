/*
 * Three ways lead to Dismiss: the first button, close and the back key; the scan button passes
 * through it too before showing the scan screen. Hiding then triggers SendBack from the hide
 * hooks, so the navigation report does not depend on which button was used.
 */
#include "menus/PopupFTUEMainMenu.h"

#include "core/QuillmoorComicMakerApp.h"
#include "menus/FTUEData.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/PopupNavigation.h"
#include "screens/ScreenManager.h"

void PopupFTUEMainMenu::Awake() {
    BaseScreen::Awake();
    for (SmartButton* button : {m_Button1.get(), m_CloseButton.get()}) {
        if (button)
            button->onClick.AddListener(this, &PopupFTUEMainMenu::Dismiss);
    }
    if (m_Button2)
        m_Button2->onClick.AddListener(this, &PopupFTUEMainMenu::OnScan);
}

void PopupFTUEMainMenu::RemapReferences(engine::ReferenceMap& map) {
    map(m_Button1);
    map(m_Button2);
    map(m_CloseButton);
    BaseScreen::RemapReferences(map);
}

void PopupFTUEMainMenu::Dismiss() {
    ScreenManager::Instance()->Hide(EScreen::Popup_FTUEHome);
}

void PopupFTUEMainMenu::OnScan() {
    FTUEData::Set(FTUEData::HAS_SCANNED);
    Dismiss();
    ScreenManager::Instance()->Show(EScreen::Screen_UnlockReward, EScreenHistory::Register);
}

bool PopupFTUEMainMenu::OnApplicationBack() {
    Dismiss();
    return true;
}

void PopupFTUEMainMenu::SendBack() {
    // OnBeforeHide and OnHide both call this; the flag lets one report through for each popup
    // object.
    if (mSent)
        return;
    mSent = true;
    // Without a running app object the origin is reported as an empty string.
    const std::string from =
        QuillmoorComicMakerApp::IsInstantiated() ? QuillmoorComicMakerApp::Instance()->previousScreen : "";
    SendPopupNavigation(from, "SCREEN_MainMenu");
}
