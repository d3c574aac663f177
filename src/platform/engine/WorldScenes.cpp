// The scene tree and the lifecycle of behaviours: scenes, roots, activity, Awake, OnEnable and OnDisable.
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldImpl.h"

namespace engine {

using detail::CallHook;

// Created on first use and kept outside mScenes, so LoadedScenes does not list it. Although it is
// marked loaded, mAssetStore makes RefreshActive keep its roots inactive.
Scene* World::assetStore() {
    if (!mImpl->assetStore) {
        mImpl->assetStore = std::make_unique<Scene>("Assets", mImpl->nextSceneHandle++);
        mImpl->assetStore->mAssetStore = true;
        mImpl->assetStore->mLoaded = true;
    }
    return mImpl->assetStore.get();
}

// Also kept outside mScenes, so unloading the scenes listed there leaves its objects alone.
Scene* World::dontDestroyOnLoadScene() {
    if (!mImpl->dontDestroy) {
        mImpl->dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad", mImpl->nextSceneHandle++);
        mImpl->dontDestroy->mLoaded = true;
    }
    return mImpl->dontDestroy.get();
}

std::vector<Scene*> World::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : mScenes) {
        if (s->mLoaded)
            out.push_back(s.get());
    }
    out.push_back(dontDestroyOnLoadScene());
    return out;
}

// Neither marks the scene as loaded nor makes it active; the caller does that, as SceneForNewRoots
// shows. Until it is loaded, RefreshActive treats its roots as inactive.
Scene* World::NewScene(const std::string& name) {
    mScenes.push_back(std::make_unique<Scene>(name, mImpl->nextSceneHandle++));
    return mScenes.back().get();
}

void World::UnloadScene(Scene* scene, const std::function<void(Scene*)>& unloaded) {
    // Iterates over a copy, because destroying a root removes it from mRoots.
    for (GameObject* root : std::vector<GameObject*>(scene->mRoots))
        DestroyImmediate(root);
    scene->mLoaded = false;
    if (mActiveScene == scene)
        mActiveScene = nullptr;
    if (unloaded)
        CallHook([&] { unloaded(scene); });
    // Searched only after the callback, which may itself add or remove scenes and so invalidate an
    // earlier iterator.
    auto it = std::find_if(mScenes.begin(), mScenes.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it != mScenes.end())
        mScenes.erase(it);
    // Falls back to the first remaining scene only if the callback has not chosen an active one.
    if (!mActiveScene && !mScenes.empty())
        mActiveScene = mScenes.front().get();
}

// The build target wins over the active scene; with neither, a loaded scene is made so that a new
// root has a place to go.
Scene* World::SceneForNewRoots() {
    if (mBuildTarget)
        return mBuildTarget;
    if (!mActiveScene) {
        Scene* s = NewScene("Untitled");
        s->mLoaded = true;
        mActiveScene = s;
    }
    return mActiveScene;
}

void World::AddRoot(GameObject* go, Scene* scene) {
    go->mScene = scene;
    // A null scene is accepted: the object then belongs to none and counts as inactive.
    if (scene)
        scene->mRoots.push_back(go);
}

void World::RemoveRoot(GameObject* go) {
    if (Scene* s = go->mScene) {
        auto& roots = s->mRoots;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    go->mScene = nullptr;
}

// Derives activity from the object's own flag and its parent's stored state, so parents must be
// refreshed before children. An unchanged state ends the walk: switching on a child under an
// inactive parent runs nothing, and its subtree is not visited.
void World::RefreshActive(GameObject* go) {
    if (!go->mAlive)
        return;
    Transform* parent = go->transform()->parent();
    bool parentActive;
    if (parent) {
        parentActive = parent->gameObject()->mActiveInHierarchy;
    } else {
        Scene* s = go->mScene;
        parentActive = s && s->mLoaded && !s->mAssetStore;
    }
    bool active = go->mActiveSelf && parentActive;
    if (active == go->mActiveInHierarchy)
        return;
    // Set before the hooks run, because Wake tests it.
    go->mActiveInHierarchy = active;

    if (active) {
        // Per component: Awake then OnEnable, in component order; then the children.
        for (Component* c : std::vector<Component*>(go->mComponents)) {
            if (auto* b = dynamic_cast<Behaviour*>(c))
                Wake(b);
        }
    } else {
        for (Component* c : std::vector<Component*>(go->mComponents)) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b || !b->mAlive)
                continue;
            Disable(b);
            // Needed for behaviours that were already disabled too, as Disable returns early for
            // those and does not stop coroutines itself.
            StopCoroutinesOf(b);
        }
    }
    for (Transform* child : std::vector<Transform*>(go->transform()->children())) {
        if (child->mAlive)
            RefreshActive(child->gameObject());
    }
}

// Keeps the update list and the Start queue in step with mEnabledCalled, which the caller must
// have set beforehand.
void World::OnBehaviourEnabledChanged(Behaviour* b) {
    auto& im = *mImpl;
    if (b->mEnabledCalled) {
        if (b->mUpdateSlot < 0) {
            b->mUpdateSlot = static_cast<int>(im.updateList.size());
            im.updateList.push_back(b);
        }
        // Enabling twice before Start may queue the id twice; Step skips the second one through
        // mStarted.
        if (!b->mStarted)
            im.pendingStart.push_back(b->id());
    } else if (b->mUpdateSlot >= 0) {
        // Leaves a hole instead of erasing, so the indices of a running Update loop do not shift.
        // Step closes the holes at the end of the frame.
        im.updateList[b->mUpdateSlot] = nullptr;
        b->mUpdateSlot = -1;
        im.updateListDirty = true;
    }
}

void World::Wake(Behaviour* b) {
    GameObject* go = b->gameObject();
    if (!b->mAlive || !go->mActiveInHierarchy)
        return;
    if (!b->mAwoken) {
        // Set before the call, so a nested Wake from within Awake does not run it again.
        b->mAwoken = true;
        CallHook([b] { b->Awake(); });
    }
    // Everything is tested again, since Awake may have destroyed, disabled or deactivated the
    // object, or already enabled it through a nested call.
    if (b->mAlive && b->mEnabled && !b->mEnabledCalled && go->mActiveInHierarchy) {
        // Recorded before OnEnable, so a behaviour that is disabled inside its own OnEnable still
        // gets the matching OnDisable.
        b->mEnabledCalled = true;
        OnBehaviourEnabledChanged(b);
        CallHook([b] { b->OnEnable(); });
    }
}

void World::Disable(Behaviour* b) {
    // Pairs each OnDisable with an earlier OnEnable and makes repeated calls harmless, as when an
    // inactive object is destroyed.
    if (!b->mEnabledCalled)
        return;
    b->mEnabledCalled = false;
    OnBehaviourEnabledChanged(b);
    CallHook([b] { b->OnDisable(); });
}

void World::OnComponentAdded(Component* c) {
    // On an inactive object Wake does nothing; RefreshActive wakes the behaviour once the object
    // becomes active.
    if (auto* b = dynamic_cast<Behaviour*>(c))
        Wake(b);
}

void World::ForEachBehaviour(const std::function<void(Behaviour*)>& fn) {
    // Visits enabled behaviours, including those whose Start has not run yet. The copy lets `fn`
    // enable or disable others; one disabled meanwhile is still visited if alive.
    for (Behaviour* b : std::vector<Behaviour*>(mImpl->updateList)) {
        if (b && b->mAlive)
            fn(b);
    }
}

}  // namespace engine
