/*
 * Yes quits the application; no, close and the back key all hide the popup through OnNo. The
 * static CRUDE_VISIBLE is raised in Awake and lowered by the hide hooks or by OnDestroy, and the
 * main menu reads it before opening this popup.
 */
#include "menus/PopupQuitGame.h"

#include "platform/engine/Application.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void PopupQuitGame::Awake() {
    BaseScreen::Awake();
    CRUDE_VISIBLE = true;
    if (m_YesButton)
        m_YesButton->onClick.AddListener(this, &PopupQuitGame::OnYes);
    for (SmartButton* button : {m_NoButton.get(), m_CloseButton.get()}) {
        if (button)
            button->onClick.AddListener(this, &PopupQuitGame::OnNo);
    }
}

void PopupQuitGame::OnDestroy() {
    // Covers a popup destroyed without being hidden, which would otherwise leave the back key
    // blocked in the main menu.
    CRUDE_VISIBLE = false;
    BaseScreen::OnDestroy();
}

void PopupQuitGame::RemapReferences(engine::ReferenceMap& map) {
    map(m_YesButton);
    map(m_NoButton);
    map(m_CloseButton);
    BaseScreen::RemapReferences(map);
}

void PopupQuitGame::OnYes() {
    engine::Application::Quit();
}

void PopupQuitGame::OnNo() {
    ScreenManager::Instance()->Hide(EScreen::Popup_Quit);
}

bool PopupQuitGame::OnApplicationBack() {
    OnNo();
    return true;
}
