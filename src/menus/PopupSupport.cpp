/*
 * Connects yes to the support pages, and no, close and the back key to OnNo, which just hides the
 * popup. Buttons that are not configured are skipped.
 */
#include "menus/PopupSupport.h"

#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void PopupSupport::Awake() {
    BaseScreen::Awake();
    if (m_YesButton)
        m_YesButton->onClick.AddListener(this, &PopupSupport::OnYes);
    for (SmartButton* button : {m_NoButton.get(), m_CloseButton.get()}) {
        if (button)
            button->onClick.AddListener(this, &PopupSupport::OnNo);
    }
}

void PopupSupport::RemapReferences(engine::ReferenceMap& map) {
    map(m_YesButton);
    map(m_NoButton);
    map(m_CloseButton);
    BaseScreen::RemapReferences(map);
}

void PopupSupport::OnYes() {
    ScreenManager* screens = ScreenManager::Instance();
    // The web view is registered in the history, and it is shown before this popup is hidden.
    screens->Show(EScreen::Popup_SupportWebView, EScreenHistory::Register);
    screens->Hide(EScreen::Popup_Support);
}

void PopupSupport::OnNo() {
    ScreenManager::Instance()->Hide(EScreen::Popup_Support);
}

bool PopupSupport::OnApplicationBack() {
    OnNo();
    return true;
}
