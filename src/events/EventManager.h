#pragma once
// The app-wide event bus: one channel per global event, created on the first subscription and dropped in the
// frame after it is found without listeners. Dispatches run at once or are deferred to the bus's next frame.
//
// Callbacks are engine::Delegate<T...> with zero to four parameters; dispatches pass an EventParams list whose
// values must have exactly the callback's parameter types (0.5f, not 0.5, for a float).
#include <map>
#include <memory>
#include <vector>

#include "core/MonoSingleton.h"
#include "events/CustomEvent.h"
#include "events/EGlobalEvent.h"
#include "events/EventInfo.h"
#include "platform/engine/Delegate.h"

class EventManager : public MonoSingleton<EventManager> {
public:
    EventManager() = default;
    // A copy is a new bus: it starts without channels or deferred dispatches.
    EventManager(const EventManager& other) : MonoSingleton<EventManager>(other) {}

    // Deferred dispatches that keep queueing new ones stop after this many passes in one frame.
    static constexpr int kMaxPassIndex = 101;

    template <class... Args>
    void AddListener(EGlobalEvent aEvent, const engine::Delegate<Args...>& aCallback) {
        CheckEvent(aEvent);
        mEvents[aEvent]->AddListener(aCallback);
    }

    template <class... Args>
    void RemoveListener(EGlobalEvent aEvent, const engine::Delegate<Args...>& aCallback) {
        auto it = mEvents.find(aEvent);
        if (it == mEvents.end())
            return;
        std::shared_ptr<CustomEvent> channel = it->second;
        channel->RemoveListener(aCallback);
        CheckRef(aEvent);
    }

    // Dispatches at once to the event's listeners; an event nobody listens to is dropped.
    void Dispatch(EGlobalEvent aEvent, const EventParams& aParams = {});
    // Queues the dispatch for the bus's next frame; an event nobody listens to is dropped.
    void DispatchAsync(EGlobalEvent aEvent, EventParams aParams = {});

    const std::map<EGlobalEvent, std::shared_ptr<CustomEvent>>& Events() const { return mEvents; }

    void Init() override {}
    void Update() override;
    void OnDestroy() override;

private:
    void CheckEvent(EGlobalEvent aEvent);
    void CheckRef(EGlobalEvent aEvent);

    std::map<EGlobalEvent, std::shared_ptr<CustomEvent>> mEvents;
    std::vector<EventInfo> mAsyncEvents;
    std::vector<EGlobalEvent> mEventToDelete;
    std::vector<EventInfo> mProcessList;
};
