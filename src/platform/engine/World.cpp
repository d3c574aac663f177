// The frame protocol of World.h, step by step, and the reset between tests.
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/WorldImpl.h"

namespace engine {

namespace {

std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

using detail::CallHook;

World& World::Get() {
    static World* world = new World();  // never destroyed: objects may unregister during static teardown
    return *world;
}

World::World() : mImpl(std::make_unique<Impl>()) {}
World::~World() = default;

void World::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

void World::Step(float deltaTime, const std::function<void()>& render) {
    auto& im = *mImpl;
    auto& ck = mClock;

    // 1. Time, then scene operations requested during the last frame.
    float dt = ck.captureFramerate > 0 ? 1.0f / static_cast<float>(ck.captureFramerate)
                                       : std::min(std::max(deltaTime, 0.0f), ck.maximumDeltaTime);
    ck.unscaledDeltaTime = dt;
    ck.deltaTime = dt * ck.timeScale;
    ck.time += ck.deltaTime;
    ck.unscaledTime += dt;
    ck.realtime += dt;
    ++ck.frameCount;

    auto ops = std::move(mSceneOps);
    mSceneOps.clear();
    for (auto& op : ops)
        CallHook(op);

    // 2. Start for components enabled since the last frame (including ones enabled by another's Start).
    while (!im.pendingStart.empty()) {
        auto pending = std::move(im.pendingStart);
        im.pendingStart.clear();
        for (ObjectId id : pending) {
            auto* b = dynamic_cast<Behaviour*>(Find(id));
            if (!b || b->mStarted || !b->mEnabledCalled)
                continue;
            b->mStarted = true;
            CallHook([b] { b->Start(); });
        }
    }

    // 3. Update.
    size_t n = im.updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = im.updateList[i];
        if (b && b->mStarted && b->mAlive)
            CallHook([b] { b->Update(); });
    }

    // 4. Frame tasks, delayed calls, delayed destructions.
    ResumeWaits(WaitPhase::Update);
    RunDueInvocations();
    RunDueDestroys();

    // 5. LateUpdate.
    n = im.updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = im.updateList[i];
        if (b && b->mStarted && b->mAlive)
            CallHook([b] { b->LateUpdate(); });
    }

    // 6. Destruction marked during the frame.
    ProcessDestroyQueue();

    // 7. Rendering.
    if (render)
        CallHook(render);

    // 8. End of frame.
    ResumeWaits(WaitPhase::EndOfFrame);
    ProcessDestroyQueue();

    // 9. Free what was torn down, and compact the update list.
    im.graveyard.clear();
    if (im.updateListDirty) {
        std::vector<Behaviour*> compact;
        compact.reserve(im.updateList.size());
        for (Behaviour* b : im.updateList) {
            if (!b)
                continue;
            b->mUpdateSlot = static_cast<int>(compact.size());
            compact.push_back(b);
        }
        im.updateList = std::move(compact);
        im.updateListDirty = false;
    }
}

void World::Reset() {
    auto& im = *mImpl;
    im.records.clear();
    im.waits.clear();
    im.invocations.clear();
    im.delayedDestroys.clear();
    im.destroyQueue.clear();
    im.pendingStart.clear();
    for (auto& s : std::vector<Scene*>{mImpl->dontDestroy.get(), mImpl->assetStore.get()}) {
        if (s) {
            for (GameObject* root : std::vector<GameObject*>(s->mRoots))
                DestroyImmediate(root);
        }
    }
    while (!mScenes.empty())
        UnloadScene(mScenes.back().get());
    im.records.clear();
    im.waits.clear();
    im.invocations.clear();
    im.graveyard.clear();
    // Free every other owned object (assets); unowned ones unregister themselves when they go.
    for (auto& slot : im.slots) {
        if (slot.owned) {
            slot.owned->mAlive = false;
            im.graveyard.push_back(std::move(slot.owned));
        }
    }
    im.graveyard.clear();
    im.updateList.clear();
    im.updateListDirty = false;
    mSceneOps.clear();
    mActiveScene = nullptr;
    mBuildTarget = nullptr;
    im.assetStore.reset();
    im.dontDestroy.reset();
    mClock = Clock{};
    for (auto& hook : ResetHooks())
        hook();
}

}  // namespace engine
