/*
 * Fills the recovery popup from the comic ComicManager holds and carries out the answer. OnInit
 * wires the two buttons and shows cover and title; OnYes and OnNo both hide the popup and leave
 * the comic's fate to ComicManager.
 */
#include "menus/PopupRecoverComic.h"

#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "presentation/ComicTitle.h"
#include "presentation/CoverSprites.h"
#include "screens/ScreenManager.h"

void PopupRecoverComic::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void PopupRecoverComic::OnInit(const std::any&) {
    if (m_YesButton) {
        // Cleared first, so that a repeated OnInit does not make one tap answer twice.
        m_YesButton->onClick.RemoveAllListeners();
        m_YesButton->onClick.AddListener([this] { OnYes(); }, this);
    }
    if (m_NoButton) {
        m_NoButton->onClick.RemoveAllListeners();
        m_NoButton->onClick.AddListener([this] { OnNo(); }, this);
    }
    ComicManager* comics = ComicManager::IsInstantiated() ? ComicManager::Instance() : nullptr;
    const std::shared_ptr<ComicData> comic = comics ? comics->RecoveredComic() : nullptr;
    // The buttons are already wired here, so the popup can be answered even without a comic, which
    // matters because the back key is swallowed.
    if (!comic)
        return;
    CoverSprites::Show(m_Cover.get(), comic->coverData->image, PIXELS_PER_UNIT);
    if (m_ComicTitle)
        m_ComicTitle->SetText(ComicTitle(*comic->coverData, *comics->m_StoryMap));
}

void PopupRecoverComic::OnYes() {
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(EScreen::Popup_RecoverComic);
    // The editor follows only when the comic did open; otherwise the popup just closes.
    if (ComicManager::Instance()->OpenRecovered())
        screens->Show(EScreen::Screen_EditComic, EScreenHistory::Register);
}

void PopupRecoverComic::OnNo() {
    ComicManager::Instance()->ForgetRecovery();
    ScreenManager::Instance()->Hide(EScreen::Popup_RecoverComic);
}

void PopupRecoverComic::OnDestroy() {
    CoverSprites::Show(m_Cover.get(), std::nullopt, PIXELS_PER_UNIT);
    BaseScreen::OnDestroy();
}

void PopupRecoverComic::RemapReferences(engine::ReferenceMap& map) {
    map(m_Cover);
    map(m_ComicTitle);
    map(m_YesButton);
    map(m_NoButton);
    BaseScreen::RemapReferences(map);
}
