#pragma once
// The state behind World, shared by the files that carry out its parts: the object registry
// (WorldRegistry.cpp), the scene tree and lifecycle (WorldScenes.cpp), instantiation (WorldInstantiate.cpp),
// the scheduler of frame tasks and delayed calls (WorldScheduler.cpp) and the frame itself (World.cpp).
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

namespace detail {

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

}  // namespace detail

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

}  // namespace engine
