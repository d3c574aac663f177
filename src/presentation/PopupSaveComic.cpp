#include "presentation/PopupSaveComic.h"

#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void PopupSaveComic::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void PopupSaveComic::OnInit(const std::any&) {
    const std::pair<SmartButton*, void (PopupSaveComic::*)()> buttons[] = {
        {m_YesBtn.get(), &PopupSaveComic::OnYes},
        {m_NoBtn.get(), &PopupSaveComic::OnNo},
        {m_CancelBtn.get(), &PopupSaveComic::OnCancel}};
    for (const auto& [button, action] : buttons) {
        if (!button)
            continue;
        button->onClick.RemoveAllListeners();
        // Captured through a copy: clang 14 does not capture a structured binding.
        button->onClick.AddListener([this, run = action] { (this->*run)(); }, this);
    }
}

void PopupSaveComic::Leave(bool save) {
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(EScreen::Popup_SaveComic);
    if (ComicManager::IsInstantiated()) {
        ComicManager::Instance()->autoSave = save;
        // Let go at the question: nothing is kept to offer back.
        if (!save)
            ComicManager::Instance()->ForgetRecovery();
    }
    screens->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
}

void PopupSaveComic::OnCancel() {
    ScreenManager::Instance()->Hide(EScreen::Popup_SaveComic);
}

bool PopupSaveComic::OnApplicationBack() {
    // The back key goes on editing, as cancel does.
    OnCancel();
    return true;
}

void PopupSaveComic::RemapReferences(engine::ReferenceMap& map) {
    map(m_YesBtn);
    map(m_NoBtn);
    map(m_CancelBtn);
    BaseScreen::RemapReferences(map);
}
