/*
 * Returns early when there is no comic manager, open comic or photo, then saves through the menu's
 * own save-and-close call.
 */
#include "app/ExitSave.h"

#include "comic/ComicManager.h"
#include "menus/MenuComics.h"
#include "platform/engine/Debug.h"

bool SaveOpenComicOnExit() {
    // Keeps Instance() from being reached without a manager.
    if (!ComicManager::IsInstantiated())
        return false;
    ComicManager* comics = ComicManager::Instance();
    if (!comics->comicObject || comics->picturesTaken() < 1)
        return false;
    comics->autoSave = true;
    const bool saved = MenuComics::SaveAndCloseCurrent() == MenuComics::Closing::Saved;
    engine::Debug::Log(saved ? "The open comic was saved on the way out." : "The open comic could not be saved.");
    return saved;
}
