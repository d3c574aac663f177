#include "platform/engine/World.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {

// Runs one lifecycle hook; a hook that throws is logged and does not stop the frame.
template <class F>
void CallHook(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

struct World::Impl {
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 1;
        std::unique_ptr<Object> owned;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<std::unique_ptr<Object>> graveyard;  // torn down this frame, freed at its end
    std::vector<ObjectId> destroyQueue;
    size_t liveCount = 0;

    std::vector<Behaviour*> updateList;
    bool updateListDirty = false;
    std::vector<ObjectId> pendingStart;

    struct Record {
        uint64_t id = 0;
        ObjectId owner;
        bool hasOwner = false;
        Task<> task;
        bool running = false;
        bool stopRequested = false;
    };
    std::unordered_map<uint64_t, std::unique_ptr<Record>> records;
    uint64_t nextRecord = 1;
    uint64_t currentRecord = 0;

    struct PendingWait {
        uint64_t record;
        std::coroutine_handle<> handle;
        detail::TaskPromiseBase* promise;  // the innermost task of the record's chain
        std::function<bool()> ready;
        WaitPhase phase;
        int frame;
    };
    std::vector<PendingWait> waits;

    struct Invocation {
        ObjectId owner;
        std::string name;
        double due;
        float repeat;  // <= 0: once
        std::function<void()> fn;
        uint64_t seq;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Invocation>> invocations;
    uint64_t nextInvocation = 1;

    struct DelayedDestroy {
        ObjectId id;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    std::unique_ptr<Scene> assetStore;
    std::unique_ptr<Scene> dontDestroy;
    int nextSceneHandle = 1;
};

World& World::Get() {
    static World* world = new World();  // never destroyed: objects may unregister during static teardown
    return *world;
}

World::World() : mImpl(std::make_unique<Impl>()) {}
World::~World() = default;

void World::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

// ---------------------------------------------------------------------------------------------------------------
// Object registry

ObjectId World::Register(Object* obj) {
    auto& im = *mImpl;
    uint32_t index;
    if (!im.freeSlots.empty()) {
        index = im.freeSlots.back();
        im.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(im.slots.size());
        im.slots.emplace_back();
    }
    im.slots[index].ptr = obj;
    ++im.liveCount;
    return {index, im.slots[index].generation};
}

void World::Unregister(Object* obj) {
    auto& im = *mImpl;
    ObjectId id = obj->id();
    if (id.index >= im.slots.size())
        return;
    auto& slot = im.slots[id.index];
    if (slot.ptr != obj)
        return;
    slot.ptr = nullptr;
    if (++slot.generation == 0)
        slot.generation = 1;
    (void)slot.owned.release();  // the owner is deleting it right now
    im.freeSlots.push_back(id.index);
    --im.liveCount;
}

Object* World::Find(ObjectId id) const {
    const auto& im = *mImpl;
    if (!id || id.index >= im.slots.size())
        return nullptr;
    const auto& slot = im.slots[id.index];
    if (slot.generation != id.generation || !slot.ptr || !slot.ptr->mAlive)
        return nullptr;
    return slot.ptr;
}

void World::Adopt(std::unique_ptr<Object> owned) {
    ObjectId id = owned->id();
    mImpl->slots[id.index].owned = std::move(owned);
}

size_t World::liveObjectCount() const {
    return mImpl->liveCount;
}

// ---------------------------------------------------------------------------------------------------------------
// Destruction

namespace {

void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children())
        CollectTree(child->gameObject(), out);
}

}  // namespace

void World::Destroy(Object* obj, float delay) {
    if (!obj || !obj->mAlive)
        return;
    if (delay > 0) {
        mImpl->delayedDestroys.push_back({obj->id(), mClock.time + delay});
        return;
    }
    if (obj->mDestroyQueued)
        return;
    obj->mDestroyQueued = true;
    mImpl->destroyQueue.push_back(obj->id());
}

void World::Retire(Object* obj) {
    obj->mAlive = false;
    if (obj->mBindsTasks)
        EndTasksBoundTo(obj->id());
    auto& slot = mImpl->slots[obj->id().index];
    if (slot.ptr == obj && slot.owned)
        mImpl->graveyard.push_back(std::move(slot.owned));
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || !obj->mAlive)
        return;
    auto bury = [this](Object* o) { Retire(o); };

    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> tree;
        CollectTree(go, tree);
        // OnDisable for everything that was enabled, then OnDestroy for everything that was awoken.
        for (GameObject* node : tree) {
            for (Component* c : std::vector<Component*>(node->mComponents)) {
                if (auto* b = dynamic_cast<Behaviour*>(c))
                    Disable(b);
            }
        }
        for (GameObject* node : tree) {
            for (Component* c : std::vector<Component*>(node->mComponents)) {
                if (auto* b = dynamic_cast<Behaviour*>(c)) {
                    StopCoroutinesOf(b);
                    CancelInvoke(b, nullptr);
                    if (b->mAwoken)
                        CallHook([b] { b->OnDestroy(); });
                }
                CallHook([c] { c->OnTearDown(); });
            }
            CallHook([node] { node->OnTearDown(); });
        }
        // Detach the tree from its parent or scene, then retire every object of it.
        Transform* t = go->transform();
        if (t->parent()) {
            t->parent()->DetachChild(t);
        } else {
            RemoveRoot(go);
        }
        for (GameObject* node : tree) {
            for (Component* c : node->mComponents)
                bury(c);
            bury(node);
        }
        return;
    }

    if (auto* c = dynamic_cast<Component*>(obj)) {
        GameObject* go = c->gameObject();
        if (go && c == go->transform()) {
            Debug::LogError("Cannot destroy the Transform of '" + go->name + "'; destroy the game object instead.");
            return;
        }
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            Disable(b);
            StopCoroutinesOf(b);
            CancelInvoke(b, nullptr);
            if (b->mAwoken)
                CallHook([b] { b->OnDestroy(); });
        }
        CallHook([c] { c->OnTearDown(); });
        if (go) {
            auto it = std::find(go->mComponents.begin(), go->mComponents.end(), c);
            if (it != go->mComponents.end()) {
                go->mCloners.erase(go->mCloners.begin() + (it - go->mComponents.begin()));
                go->mComponents.erase(it);
            }
        }
        bury(c);
        return;
    }

    CallHook([obj] { obj->OnTearDown(); });
    bury(obj);
}

// ---------------------------------------------------------------------------------------------------------------
// Scene tree and lifecycle

Scene* World::assetStore() {
    if (!mImpl->assetStore) {
        mImpl->assetStore = std::make_unique<Scene>("Assets", mImpl->nextSceneHandle++);
        mImpl->assetStore->mAssetStore = true;
        mImpl->assetStore->mLoaded = true;
    }
    return mImpl->assetStore.get();
}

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

Scene* World::NewScene(const std::string& name) {
    mScenes.push_back(std::make_unique<Scene>(name, mImpl->nextSceneHandle++));
    return mScenes.back().get();
}

void World::UnloadScene(Scene* scene, const std::function<void(Scene*)>& unloaded) {
    for (GameObject* root : std::vector<GameObject*>(scene->mRoots))
        DestroyImmediate(root);
    scene->mLoaded = false;
    if (mActiveScene == scene)
        mActiveScene = nullptr;
    if (unloaded)
        CallHook([&] { unloaded(scene); });
    auto it = std::find_if(mScenes.begin(), mScenes.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it != mScenes.end())
        mScenes.erase(it);
    if (!mActiveScene && !mScenes.empty())
        mActiveScene = mScenes.front().get();
}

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
            StopCoroutinesOf(b);
        }
    }
    for (Transform* child : std::vector<Transform*>(go->transform()->children())) {
        if (child->mAlive)
            RefreshActive(child->gameObject());
    }
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
    auto& im = *mImpl;
    if (b->mEnabledCalled) {
        if (b->mUpdateSlot < 0) {
            b->mUpdateSlot = static_cast<int>(im.updateList.size());
            im.updateList.push_back(b);
        }
        if (!b->mStarted)
            im.pendingStart.push_back(b->id());
    } else if (b->mUpdateSlot >= 0) {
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
        b->mAwoken = true;
        CallHook([b] { b->Awake(); });
    }
    if (b->mAlive && b->mEnabled && !b->mEnabledCalled && go->mActiveInHierarchy) {
        b->mEnabledCalled = true;
        OnBehaviourEnabledChanged(b);
        CallHook([b] { b->OnEnable(); });
    }
}

void World::Disable(Behaviour* b) {
    if (!b->mEnabledCalled)
        return;
    b->mEnabledCalled = false;
    OnBehaviourEnabledChanged(b);
    CallHook([b] { b->OnDisable(); });
}

void World::OnComponentAdded(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c))
        Wake(b);
}

void World::ForEachBehaviour(const std::function<void(Behaviour*)>& fn) {
    for (Behaviour* b : std::vector<Behaviour*>(mImpl->updateList)) {
        if (b && b->mAlive)
            fn(b);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Instantiate

namespace {

// Copies components and, in debug builds, reports Refs of a copy that still name the original tree after the
// copy has been remapped: a field that its component neither lists in Fields() nor remaps in RemapReferences.
class CopiedRefCheck {
public:
    std::unique_ptr<Component> Copy(const Component& original, const GameObject::ComponentKind* kind) {
#ifndef NDEBUG
        const size_t first = mRefs.size();
        detail::gRefsSetInCopy = &mRefs;
        std::unique_ptr<Component> copy;
        try {
            copy = kind->clone(original);
        } catch (...) {
            detail::gRefsSetInCopy = nullptr;
            throw;
        }
        detail::gRefsSetInCopy = nullptr;
        mCopies.push_back({copy.get(), kind->size, first, mRefs.size()});
        return copy;
#else
        return kind->clone(original);
#endif
    }

    void Report(const ReferenceMap& map) const {
#ifndef NDEBUG
        for (const Copied& c : mCopies) {
            const auto* begin = static_cast<const char*>(dynamic_cast<const void*>(c.component));
            for (size_t i = c.firstRef; i < c.endRef; ++i) {
                const auto* at = reinterpret_cast<const char*>(mRefs[i]);
                if (at < begin || at >= begin + c.size || !map.IsOriginal(*mRefs[i]))
                    continue;
                const std::string type(c.component->GetTypeName());
                Debug::LogError("Instantiate: the copy of " + c.component->ToString() +
                                " keeps a Ref into the original tree; list the field in " + type +
                                "::Fields() (or remap it in " + type + "::RemapReferences)");
                break;
            }
        }
#else
        (void)map;
#endif
    }

private:
#ifndef NDEBUG
    struct Copied {
        const Component* component;
        size_t size;
        size_t firstRef, endRef;  // the Refs set while it was copied
    };
    std::vector<const ObjectId*> mRefs;
    std::vector<Copied> mCopies;
#endif
};

GameObject* CloneTree(const GameObject* src, ReferenceMap& map, std::vector<GameObject*>& made) {
    auto* copy = Object::New<GameObject>(src->name);
    copy->tag = src->tag;
    copy->layer = src->layer;
    made.push_back(copy);
    map.Add(src->id(), copy->id());
    return copy;
}

}  // namespace

Object* World::Instantiate(Object* original, Transform* parent, bool worldPositionStays) {
    if (!IsAlive(original))
        throw std::invalid_argument("Instantiate: the object to copy is null or destroyed");
    GameObject* srcRoot = dynamic_cast<GameObject*>(original);
    auto* srcComponent = dynamic_cast<Component*>(original);
    if (!srcRoot && srcComponent)
        srcRoot = srcComponent->gameObject();
    if (!srcRoot)
        throw std::invalid_argument("Instantiate copies game objects and components only");

    ReferenceMap map;
    std::vector<GameObject*> made;
    CopiedRefCheck check;
    // Copy every object and component of the tree, breadth by depth, keeping child order.
    std::function<GameObject*(const GameObject*)> copyNode = [&](const GameObject* src) -> GameObject* {
        GameObject* dst = CloneTree(src, map, made);
        dst->mActiveSelf = src->mActiveSelf;
        // Replace the fresh Transform with a copy of the original's (it may be a RectTransform).
        for (size_t i = 0; i < src->mComponents.size(); ++i) {
            Component* sc = src->mComponents[i];
            if (!sc->mAlive)
                continue;
            std::unique_ptr<Component> cc = check.Copy(*sc, src->mCloners[i]);
            map.Add(sc->id(), cc->id());
            if (i == 0) {
                std::unique_ptr<Transform> t(static_cast<Transform*>(cc.release()));
                dst->ReplaceTransform(std::move(t), src->mCloners[0], GameObject::LocalValues::Own);
            } else {
                Component* raw = cc.get();
                raw->mGameObject = dst;
                Object::Adopt(std::move(cc));
                dst->mComponents.push_back(raw);
                dst->mCloners.push_back(src->mCloners[i]);
            }
        }
        for (Transform* child : src->transform()->children()) {
            if (!child->mAlive)
                continue;
            GameObject* cd = copyNode(child->gameObject());
            dst->transform()->AttachChild(cd->transform(), dst->transform()->childCount());
        }
        return dst;
    };
    GameObject* root = copyNode(srcRoot);
    root->name = srcRoot->name + "(Clone)";

    for (GameObject* go : made) {
        for (size_t i = 0; i < go->mComponents.size(); ++i) {
            Component* c = go->mComponents[i];
            CallHook([&] {
                go->mCloners[i]->remapListed(*c, map);
                c->RemapReferences(map);
            });
        }
    }
    check.Report(map);

    // Place the copy, then run the lifecycle of everything in it that is active.
    Transform* rt = root->transform();
    if (parent) {
        parent->AttachChild(rt, parent->childCount());
        if (worldPositionStays)
            rt->KeepWorldValues(srcRoot->transform()->position(), srcRoot->transform()->rotation(),
                                srcRoot->transform()->lossyScale());
        RefreshActive(root);
    } else {
        AddRoot(root, SceneForNewRoots());
        RefreshActive(root);
    }

    if (srcComponent && srcComponent != static_cast<Object*>(srcRoot)) {
        return Find(map.Map(srcComponent->id()));
    }
    return root;
}

// ---------------------------------------------------------------------------------------------------------------
// Frame tasks and delayed calls

Coroutine World::StartCoroutine(Behaviour* owner, Task<> task) {
    if (!task.valid())
        return {};
    if (owner && (!owner->mAlive || !owner->gameObject()->activeInHierarchy())) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner->gameObject() ? owner->gameObject()->name : std::string("?")) + "' is inactive!");
        return {};
    }
    auto& im = *mImpl;
    auto rec = std::make_unique<Impl::Record>();
    rec->id = im.nextRecord++;
    rec->hasOwner = owner != nullptr;
    if (owner)
        rec->owner = owner->id();
    rec->task = std::move(task);
    uint64_t id = rec->id;
    auto handle = rec->task.handle();
    im.records.emplace(id, std::move(rec));

    // Run at once up to the first wait.
    auto* r = im.records[id].get();
    uint64_t previous = im.currentRecord;
    im.currentRecord = id;
    r->running = true;
    handle.resume();
    r->running = false;
    im.currentRecord = previous;
    if (r->task.done()) {
        if (auto e = r->task.handle().promise().exception)
            Debug::LogException(e);
        im.records.erase(id);
    } else if (r->stopRequested) {
        im.records.erase(id);
    }
    return Coroutine(id);
}

void World::StopCoroutine(Coroutine c) {
    auto& im = *mImpl;
    auto it = im.records.find(c.id());
    if (it == im.records.end())
        return;
    if (it->second->running) {
        it->second->stopRequested = true;
    } else {
        im.records.erase(it);
    }
}

void World::StopCoroutinesOf(const Behaviour* owner) {
    auto& im = *mImpl;
    for (auto it = im.records.begin(); it != im.records.end();) {
        auto& r = *it->second;
        if (r.hasOwner && r.owner == owner->id()) {
            if (r.running) {
                r.stopRequested = true;
                ++it;
            } else {
                it = im.records.erase(it);
            }
        } else {
            ++it;
        }
    }
}

bool World::IsRunning(Coroutine c) const {
    auto it = mImpl->records.find(c.id());
    return it != mImpl->records.end() && !it->second->stopRequested;
}

void World::EndTasksBoundTo(ObjectId id) {
    auto& im = *mImpl;
    for (const auto& w : im.waits) {
        // The waits of an ended task stay queued until they fall due; their promises are gone.
        if (w.promise && im.records.count(w.record) && w.promise->BoundInChain(id))
            StopCoroutine(Coroutine(w.record));
    }
}

void World::Wait(std::coroutine_handle<> h, detail::TaskPromiseBase* promise, std::function<bool()> ready,
                 WaitPhase phase) {
    auto& im = *mImpl;
    if (im.currentRecord == 0) {
        throw std::logic_error(
            "A frame task waited outside StartCoroutine; start it with StartCoroutine or "
            "await it from another task");
    }
    im.waits.push_back({im.currentRecord, h, promise, std::move(ready), phase, mClock.frameCount});
}

void World::Invoke(Behaviour* owner, std::string name, float delay, float repeat, std::function<void()> fn) {
    auto& im = *mImpl;
    auto inv = std::make_shared<Impl::Invocation>();
    inv->owner = owner->id();
    inv->name = std::move(name);
    inv->due = mClock.time + std::max(0.0f, delay);
    inv->repeat = repeat;
    inv->fn = std::move(fn);
    inv->seq = im.nextInvocation++;
    im.invocations.push_back(std::move(inv));
}

void World::CancelInvoke(const Behaviour* owner, const std::string* name) {
    for (auto& inv : mImpl->invocations) {
        if (inv->owner == owner->id() && (!name || inv->name == *name))
            inv->cancelled = true;
    }
}

bool World::IsInvoking(const Behaviour* owner, const std::string* name) const {
    for (const auto& inv : mImpl->invocations) {
        if (!inv->cancelled && inv->owner == owner->id() && (!name || inv->name == *name))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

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
    auto resumeWaits = [&](WaitPhase phase) {
        std::vector<Impl::PendingWait> due;
        std::vector<Impl::PendingWait> keep;
        for (auto& w : im.waits) {
            bool ready = w.phase == phase && (phase == WaitPhase::EndOfFrame || w.frame < ck.frameCount);
            (ready ? due : keep).push_back(std::move(w));
        }
        im.waits = std::move(keep);
        for (auto& w : due) {
            auto it = im.records.find(w.record);
            if (it == im.records.end())
                continue;
            auto* r = it->second.get();
            if (w.promise && !w.promise->ChainAlive()) {
                im.records.erase(it);
                continue;
            }
            if (r->hasOwner) {
                auto* owner = dynamic_cast<Behaviour*>(Find(r->owner));
                if (!owner || !owner->gameObject()->activeInHierarchy()) {
                    im.records.erase(it);
                    continue;
                }
            }
            bool isReady = true;
            if (w.ready) {
                try {
                    isReady = w.ready();
                } catch (...) {
                    Debug::LogException(std::current_exception());
                    im.records.erase(it);
                    continue;
                }
            }
            if (!isReady) {
                im.waits.push_back(std::move(w));
                continue;
            }
            uint64_t previous = im.currentRecord;
            im.currentRecord = r->id;
            r->running = true;
            w.handle.resume();
            r->running = false;
            im.currentRecord = previous;
            auto again = im.records.find(w.record);
            if (again == im.records.end())
                continue;
            if (r->task.done()) {
                if (auto e = r->task.handle().promise().exception)
                    Debug::LogException(e);
                im.records.erase(again);
            } else if (r->stopRequested) {
                im.records.erase(again);
            }
        }
    };
    resumeWaits(WaitPhase::Update);

    {
        std::vector<std::shared_ptr<Impl::Invocation>> due;
        for (auto& inv : im.invocations) {
            if (!inv->cancelled && inv->due <= ck.time + 1e-6)
                due.push_back(inv);
        }
        std::sort(due.begin(), due.end(),
                  [](const auto& a, const auto& b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
        for (auto& inv : due) {
            if (inv->cancelled)
                continue;
            if (!Find(inv->owner)) {
                inv->cancelled = true;
                continue;
            }
            if (inv->repeat > 0) {
                inv->due += inv->repeat;
            } else {
                inv->cancelled = true;
            }
            CallHook(inv->fn);
        }
        std::erase_if(im.invocations, [](const auto& inv) { return inv->cancelled; });
    }

    {
        std::vector<ObjectId> due;
        std::erase_if(im.delayedDestroys, [&](const Impl::DelayedDestroy& d) {
            if (d.due > ck.time + 1e-6)
                return false;
            due.push_back(d.id);
            return true;
        });
        for (ObjectId id : due)
            Destroy(Find(id), 0.0f);
    }

    // 5. LateUpdate.
    n = im.updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = im.updateList[i];
        if (b && b->mStarted && b->mAlive)
            CallHook([b] { b->LateUpdate(); });
    }

    // 6. Destruction marked during the frame.
    auto processDestroys = [&] {
        while (!im.destroyQueue.empty()) {
            auto queue = std::move(im.destroyQueue);
            im.destroyQueue.clear();
            for (ObjectId id : queue) {
                if (Object* o = Find(id))
                    DestroyImmediate(o);
            }
        }
    };
    processDestroys();

    // 7. Rendering.
    if (render)
        CallHook(render);

    // 8. End of frame.
    resumeWaits(WaitPhase::EndOfFrame);
    processDestroys();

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
