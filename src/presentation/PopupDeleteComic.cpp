/*
 * Fills the confirmation text from the parameter and wires both buttons when the popup opens.
 * Delete calls DeleteIndex on the comic list screen, which acts on its own selection, so no id
 * travels through this popup.
 */
#include "presentation/PopupDeleteComic.h"

#include <string>

#include "platform/engine/ReferenceMap.h"
#include "presentation/ScreenMyComics.h"
#include "screens/ScreenManager.h"

void PopupDeleteComic::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void PopupDeleteComic::OnInit(const std::any& aParameter) {
    if (m_Description) {
        // A pointer any_cast gives null instead of throwing when the parameter holds no
        // std::string; the text is then emptied.
        const auto* text = std::any_cast<std::string>(&aParameter);
        m_Description->SetText(text ? *text : std::string());
    }
    if (m_CancelButton) {
        m_CancelButton->onClick.RemoveAllListeners();
        m_CancelButton->onClick.AddListener([this] { OnCancel(); }, this);
    }
    if (m_DeleteButton) {
        m_DeleteButton->onClick.RemoveAllListeners();
        m_DeleteButton->onClick.AddListener([this] { OnDelete(); }, this);
    }
}

void PopupDeleteComic::OnDelete() {
    ScreenManager* screens = ScreenManager::Instance();
    if (auto* list = screens->GetScreen<ScreenMyComics>(EScreen::Screen_MyStories))
        list->DeleteIndex();
    screens->Hide(EScreen::Popup_DeleteComic);
}

void PopupDeleteComic::OnCancel() {
    ScreenManager::Instance()->Hide(EScreen::Popup_DeleteComic);
}

bool PopupDeleteComic::OnApplicationBack() {
    // The back key counts as a refusal, so it can't delete anything.
    OnCancel();
    return true;
}

void PopupDeleteComic::RemapReferences(engine::ReferenceMap& map) {
    map(m_Description);
    map(m_CancelButton);
    map(m_DeleteButton);
    BaseScreen::RemapReferences(map);
}
