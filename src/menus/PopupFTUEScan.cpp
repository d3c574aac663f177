/*
 * Wires the close button to OnClose, which hides the popup through the screen manager; the back
 * key calls the same method and returns true to mark itself handled.
 */
#include "menus/PopupFTUEScan.h"

#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void PopupFTUEScan::Awake() {
    BaseScreen::Awake();
    if (m_CloseButton)
        m_CloseButton->onClick.AddListener(this, &PopupFTUEScan::OnClose);
}

void PopupFTUEScan::RemapReferences(engine::ReferenceMap& map) {
    map(m_CloseButton);
    BaseScreen::RemapReferences(map);
}

void PopupFTUEScan::OnClose() {
    ScreenManager::Instance()->Hide(EScreen::Popup_FTUEScan);
}

bool PopupFTUEScan::OnApplicationBack() {
    OnClose();
    return true;
}
