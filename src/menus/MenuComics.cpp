/*
 * Closes or starts the comic being edited through the comic manager, and answers false when that
 * manager has not been instantiated.
 */
#include "menus/MenuComics.h"

#include "comic/ComicManager.h"
#include "platform/engine/Resources.h"

bool MenuComics::SaveAndCloseCurrent() {
    if (!ComicManager::IsInstantiated())
        return false;
    ComicManager* comics = ComicManager::Instance();
    bool saved = false;
    if (comics->comicObject && comics->autoSave) {
        saved = comics->SaveComic();
        comics->TrackComicRecap(true);
    }
    comics->ClearComic();
    // Clearing the request keeps the next close from saving unless auto-save is asked for again.
    comics->autoSave = false;
    engine::Resources::UnloadUnusedAssets();
    return saved;
}

bool MenuComics::CreateBlankComic() {
    if (!ComicManager::IsInstantiated())
        return false;
    return ComicManager::Instance()->CreateBlankComic() != nullptr;
}
