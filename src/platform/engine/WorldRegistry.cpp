// The object registry: ids, ownership and destruction, immediate and at the end of the frame.
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldImpl.h"

namespace engine {

using detail::CallHook;

// Reuses the slot freed last, or adds one. The slot keeps its generation, so if slot 4 was freed
// at generation 1, the next object there gets {4, 2} and an old {4, 1} no longer matches.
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
    // Makes a second call for the same object harmless: the slot is empty by then or belongs to
    // another object.
    if (slot.ptr != obj)
        return;
    slot.ptr = nullptr;
    // Generation 0 is skipped when the counter wraps around, so no registered id carries it.
    if (++slot.generation == 0)
        slot.generation = 1;
    (void)slot.owned.release();  // the owner is deleting it right now
    im.freeSlots.push_back(id.index);
    --im.liveCount;
}

// Answers null for a stale generation and also for a retired object, even while its memory still
// waits in the graveyard.
Object* World::Find(ObjectId id) const {
    const auto& im = *mImpl;
    if (!id || id.index >= im.slots.size())
        return nullptr;
    const auto& slot = im.slots[id.index];
    if (slot.generation != id.generation || !slot.ptr || !slot.ptr->mAlive)
        return nullptr;
    return slot.ptr;
}

// The object must be registered already, since its id picks the slot without a check. The id is
// read before the move empties `owned`.
void World::Adopt(std::unique_ptr<Object> owned) {
    ObjectId id = owned->id();
    mImpl->slots[id.index].owned = std::move(owned);
}

size_t World::liveObjectCount() const {
    // Counts registered objects, so a retired one is included until it is unregistered.
    return mImpl->liveCount;
}

namespace {

// Lists a parent before its children, which sets the order of the hooks in DestroyImmediate.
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
        // Due by scaled time: a delay of 2 at time 10 falls due at 12, and never while timeScale
        // is 0. Ids are stored instead of pointers, so an object that goes earlier is simply not
        // found.
        mImpl->delayedDestroys.push_back({obj->id(), mClock.time + delay});
        return;
    }
    // Keeps an object from being queued twice. It stays alive and can be found until
    // ProcessDestroyQueue reaches it.
    if (obj->mDestroyQueued)
        return;
    obj->mDestroyQueued = true;
    mImpl->destroyQueue.push_back(obj->id());
}

// From here on Find answers null. An owned object moves to the graveyard, which Step empties at
// the end of the frame, so raw pointers held by running loops stay valid until then. An object
// without an owner in the registry is only marked; its slot stays taken until Unregister.
void World::Retire(Object* obj) {
    obj->mAlive = false;
    if (obj->mBindsTasks)
        EndTasksBoundTo(obj->id());
    auto& slot = mImpl->slots[obj->id().index];
    if (slot.ptr == obj && slot.owned)
        mImpl->graveyard.push_back(std::move(slot.owned));
}

// Runs all hooks first and retires afterwards, so hooks can still reach the rest of the tree
// through Find. A game object takes its whole tree along, a component leaves its game object's
// lists, and other objects only get OnTearDown.
void World::DestroyImmediate(Object* obj) {
    if (!obj || !obj->mAlive)
        return;
    auto bury = [this](Object* o) { Retire(o); };

    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> tree;
        CollectTree(go, tree);
        // OnDisable for everything that was enabled, then OnDestroy for everything that was awoken.
        for (GameObject* node : tree) {
            // Iterates over a copy, since a hook may add or remove components of this node.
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
                    // A behaviour that was never active has not been awoken and gets no OnDestroy.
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
            // Reads the live list, so components that a hook added during the passes above are
            // retired as well.
            for (Component* c : node->mComponents)
                bury(c);
            bury(node);
        }
        return;
    }

    if (auto* c = dynamic_cast<Component*>(obj)) {
        GameObject* go = c->gameObject();
        // Other code relies on the Transform as component 0, so it goes only together with its
        // game object.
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
                // The cloner goes first, because its position is computed from `it`, which the
                // next erase invalidates.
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

void World::RunDueDestroys() {
    auto& im = *mImpl;
    auto& ck = mClock;
    std::vector<ObjectId> due;
    std::erase_if(im.delayedDestroys, [&](const Impl::DelayedDestroy& d) {
        // The small tolerance absorbs rounding in the summed frame times: a destruction due at 2.0
        // runs at 1.9999995.
        if (d.due > ck.time + 1e-6)
            return false;
        due.push_back(d.id);
        return true;
    });
    // Only queues the objects, and Destroy ignores the null of one already gone. Step calls
    // ProcessDestroyQueue later in the same frame, which tears them down.
    for (ObjectId id : due)
        Destroy(Find(id), 0.0f);
}

void World::ProcessDestroyQueue() {
    auto& im = *mImpl;
    // Repeats until the queue stays empty, as an OnDestroy may call Destroy on further objects.
    // Each round works on a moved-out list, so those additions cannot disturb the loop.
    while (!im.destroyQueue.empty()) {
        auto queue = std::move(im.destroyQueue);
        im.destroyQueue.clear();
        for (ObjectId id : queue) {
            if (Object* o = Find(id))
                DestroyImmediate(o);
        }
    }
}

}  // namespace engine
