/*
 * Plays the current comic once as an animation with its music. OnInit shows the backdrop and the
 * frame, hands the comic's page objects to a CameraTravelling, which works on copies of them, and
 * starts the run. When the camera reports the end, AnimationComplete records it and stops the
 * music. The screen may create the playback object itself, and then it also has to destroy it.
 */
#include "presentation/ScreenPreviewComic.h"

#include <vector>

#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicTitle.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"

void ScreenPreviewComic::OnInit(const std::any&) {
    ScreenManager* screens = ScreenManager::Instance();
    screens->Show(EScreen::Screen_Backdrop, EScreenHistory::None);
    screens->Show(EScreen::Popup_Preview, EScreenHistory::None);
    if (!ComicManager::IsInstantiated())
        return;
    ComicManager* comics = ComicManager::Instance();
    std::vector<engine::GameObject*> pages;
    if (engine::GameObject* comic = comics->comicObject.get()) {
        // The argument true includes inactive pages, so a page that is not showing in the editor
        // is still played.
        for (ComicPage* page : comic->GetComponentsInChildren<ComicPage>(true))
            pages.push_back(page->gameObject());
    }
    // An assigned camera is used as it is. mPlayback is set only when the object is made here,
    // which is how OnDestroy knows what it has to destroy.
    if (!m_TravelingCamera) {
        // The playback stands apart from the canvases, drawn only by its own camera; it goes with the screen.
        engine::GameObject* playback = engine::GameObject::Create("PreviewPlayback");
        m_TravelingCamera = playback->AddComponent<CameraTravelling>();
        m_TravelingCamera->m_PlaySound = true;
        mPlayback = playback;
    }
    if (m_TravelingCamera) {
        m_TravelingCamera->Setup(pages);
        // The cover shows the title the video will show.
        if (const ComicData* comic = comics->currentComic()) {
            // The copies exist only after Setup, and the titles are put on them before AllCases
            // starts the run. The title goes to the copies, not to the comic's own pages.
            for (const auto& copy : m_TravelingCamera->pageCopies()) {
                if (auto* cover = copy ? copy->GetComponentInChildren<ComicCover>(true) : nullptr)
                    cover->ShowTitle(ComicTitle(*comic->coverData, *comics->m_StoryMap));
            }
        }
        m_TravelingCamera->AllCases();
        m_TravelingCamera->OnAllCaseCompleted.AddListener(this, &ScreenPreviewComic::AnimationComplete);
    }
    if (SoundManager::IsInstantiated() && comics->currentComic())
        SoundManager::Instance()->PlayMusic(comics->currentComic()->backgroundMusic);
    comics->TrackComicRecap();
}

void ScreenPreviewComic::AnimationComplete() {
    mCompleted = true;
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->StopMusic();
}

bool ScreenPreviewComic::OnApplicationBack() {
    ScreenManager::Instance()->Back();
    return BaseScreen::OnApplicationBack();
}

// Hides the two screens that OnInit showed. They were shown without a history entry, so going back
// does not deal with them.
void ScreenPreviewComic::OnHide() {
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(EScreen::Screen_Backdrop);
    screens->Hide(EScreen::Popup_Preview);
}

void ScreenPreviewComic::OnDestroy() {
    // The camera may be one this screen did not create and can outlive it, so the listener must
    // not stay behind.
    if (m_TravelingCamera)
        m_TravelingCamera->OnAllCaseCompleted.RemoveListener(this, &ScreenPreviewComic::AnimationComplete);
    if (mPlayback)
        engine::Object::Destroy(mPlayback.get());
    BaseScreen::OnDestroy();
}

void ScreenPreviewComic::RemapReferences(engine::ReferenceMap& map) {
    map(m_TravelingCamera);
    map(mPlayback);
    BaseScreen::RemapReferences(map);
}
