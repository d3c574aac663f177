/*
 * Runs a save callback handed in as the popup's parameter and closes once that callback returns
 * true; after a false result the popup stays for another try. The other way out leads to the
 * editor, by the button or the back key.
 */
#include "presentation/PopupSaveFailed.h"

#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void PopupSaveFailed::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void PopupSaveFailed::OnInit(const std::any& aParameter) {
    // The pointer form of any_cast yields null instead of throwing when the parameter is empty or
    // of another type; mRetry is then empty and the retry button hidden. The type must match
    // exactly: a bare lambda is not found.
    const auto* retry = std::any_cast<std::function<bool()>>(&aParameter);
    mRetry = retry ? *retry : std::function<bool()>();
    if (m_RetryBtn) {
        m_RetryBtn->onClick.RemoveAllListeners();
        m_RetryBtn->onClick.AddListener([this] { OnRetry(); }, this);
        m_RetryBtn->gameObject()->SetActive(static_cast<bool>(mRetry));
    }
    if (m_KeepEditingBtn) {
        m_KeepEditingBtn->onClick.RemoveAllListeners();
        m_KeepEditingBtn->onClick.AddListener([this] { OnKeepEditing(); }, this);
    }
}

void PopupSaveFailed::OnRetry() {
    if (mRetry && mRetry())
        ScreenManager::Instance()->Hide(EScreen::Popup_SaveFailed);
}

void PopupSaveFailed::OnKeepEditing() {
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(EScreen::Popup_SaveFailed);
    screens->Show(EScreen::Screen_EditComic, EScreenHistory::Register);
}

bool PopupSaveFailed::OnApplicationBack() {
    OnKeepEditing();
    return true;
}

void PopupSaveFailed::RemapReferences(engine::ReferenceMap& map) {
    map(m_RetryBtn);
    map(m_KeepEditingBtn);
    BaseScreen::RemapReferences(map);
}
