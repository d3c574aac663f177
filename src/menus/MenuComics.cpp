#include "menus/MenuComics.h"

#include "comic/ComicManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Resources.h"

MenuComics::Closing MenuComics::SaveAndCloseCurrent() {
    if (!ComicManager::IsInstantiated())
        return Closing::Closed;
    ComicManager* comics = ComicManager::Instance();
    Closing closing = Closing::Closed;
    if (comics->comicObject && comics->autoSave) {
        const ESaveResult result = comics->SaveComic();
        if (!ComicFileHoldsComic(result)) {
            // The child's work is all in memory now: nothing is let go until a save succeeds or the child says no,
            // and the recovery file holds it all, for the next start should this run end first.
            comics->KeepForRecovery();
            engine::Debug::LogWarning("The comic stays open: " + engine::Enum<ESaveResult>::Name(result));
            return Closing::SaveFailed;
        }
        comics->TrackComicRecap(true);
        closing = Closing::Saved;
    }
    comics->ClearComic();
    comics->autoSave = false;
    engine::Resources::UnloadUnusedAssets();
    return closing;
}

bool MenuComics::CreateBlankComic() {
    if (!ComicManager::IsInstantiated())
        return false;
    return ComicManager::Instance()->CreateBlankComic() != nullptr;
}

bool MenuComics::OfferRecoveredComic() {
    if (!ComicManager::IsInstantiated())
        return false;
    ComicManager* comics = ComicManager::Instance();
    if (comics->recoveryOffered || comics->currentComic())
        return false;
    comics->recoveryOffered = true;
    return comics->RecoveredComic() != nullptr;
}
