/*
 * Hands over from the launch scene to the main scene by polling an asynchronous load once per
 * tick.
 */
#include "core/Launcher.h"

#include "platform/engine/SceneManager.h"

void Launcher::Awake() {
    mMainSceneLoader = engine::SceneManager::LoadSceneAsync("Main", engine::LoadSceneMode::Additive);
}

void Launcher::Update() {
    if (!mMainSceneLoader || !mMainSceneLoader->isDone())
        return;
    // With the handle dropped, later ticks return early and the switch is not repeated.
    mMainSceneLoader.reset();
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Main"));
    engine::SceneManager::UnloadSceneAsync("Launch");
}
