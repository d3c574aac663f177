/*
 * Keeps a table of scene builders by name and turns load and unload requests into operations
 * queued on the World. The request itself only checks the name and returns an AsyncOperation; the
 * scenes change when the World runs the queued lambda. A load then unloads the old scenes in
 * Single mode, builds the new one, marks it loaded, activates its roots, tells the listeners and
 * completes the operation, in that order. Builders and event listeners live in function statics,
 * which a World reset empties through hooks.
 */
#include "platform/engine/SceneManager.h"

#include <map>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
// The reset hook is added once, on first use, through the initialiser of a static. The transparent
// comparator lets a string_view be looked up without making a string.
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> builders;
    static bool hooked = (World::AddResetHook([] { builders.clear(); }), true);
    (void)hooked;
    return builders;
}

// A scene event whose listeners a reset removes.
Event<Scene*>& SceneEvent(Event<Scene*>& e) {
    // Both events pass through here but share this one flag, so a single hook is added and it
    // clears both.
    static bool hooked =
        (World::AddResetHook([] {
             for (Event<Scene*>* each : {&SceneManager::sceneLoaded(), &SceneManager::sceneUnloaded()}) {
                 each->RemoveAllListeners();
                 each->RemoveAllPersistentListeners();
             }
         }),
         true);
    (void)hooked;
    return e;
}
// Listeners see the scene after its objects are gone and before it is freed.
void TellUnloaded(Scene* scene) {
    SceneManager::sceneUnloaded().Invoke(scene);
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
    // Registering a name again replaces its builder.
    Builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return Builders().find(name) != Builders().end();
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        throw std::invalid_argument("Scene '" + name +
                                    "' is not registered; register its builder with "
                                    "SceneManager::RegisterScene before loading it");
    }
    auto op = std::make_shared<AsyncOperation>();
    op->SetProgress(0.1f);
    // Copied into the lambda, so a queued load still has its builder if the table is changed or
    // cleared before it runs.
    Builder builder = it->second;
    World::Get().QueueSceneOperation([op, builder, name, mode] {
        World& w = World::Get();
        if (mode == LoadSceneMode::Single) {
            // The pointers are collected first so that unloading does not happen while iterating
            // over the World's own scene list.
            std::vector<Scene*> old;
            for (auto& s : w.scenes())
                old.push_back(s.get());
            for (Scene* s : old)
                w.UnloadScene(s, TellUnloaded);
        }
        Scene* scene = w.NewScene(name);
        // While the target is set, new objects become roots of this scene; it has to be cleared
        // again even when the builder throws, hence the catch before the reset.
        w.SetBuildTarget(scene);
        try {
            builder(*scene);
        } catch (const std::exception& e) {
            // A failed build is logged and the load carries on with whatever was built so far, so
            // the operation still completes.
            Debug::LogError("Building scene '" + name + "' failed: " + e.what());
        }
        w.SetBuildTarget(nullptr);
        scene->mLoaded = true;
        // An additive load takes over as active scene only when there is none.
        if (mode == LoadSceneMode::Single || !w.activeScene())
            w.SetActiveScene(scene);
        // Walks a copy, so the loop holds even if the list of roots changes during activation.
        for (GameObject* root : std::vector<GameObject*>(scene->GetRootGameObjects()))
            w.RefreshActive(root);
        sceneLoaded().Invoke(scene);
        op->Complete();
    });
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name)) {
        throw std::invalid_argument("Scene '" + name + "' is not loaded, so it cannot be unloaded");
    }
    auto op = std::make_shared<AsyncOperation>();
    World::Get().QueueSceneOperation([op, name] {
        // Looked up again by name because the scene may have gone since the request; the operation
        // completes either way.
        if (Scene* s = GetSceneByName(name))
            World::Get().UnloadScene(s, TellUnloaded);
        op->Complete();
    });
    return op;
}

Scene* SceneManager::GetActiveScene() {
    return World::Get().activeScene();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded())
        return false;
    World::Get().SetActiveScene(scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    // With several loaded scenes of one name, the first in the World's list is returned.
    for (auto& s : World::Get().scenes()) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(World::Get().scenes().size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = World::Get().scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

Event<Scene*>& SceneManager::sceneLoaded() {
    static Event<Scene*> e;
    return SceneEvent(e);
}

Event<Scene*>& SceneManager::sceneUnloaded() {
    static Event<Scene*> e;
    return SceneEvent(e);
}

}  // namespace engine
