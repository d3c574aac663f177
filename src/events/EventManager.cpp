/*
 * Routes each global event to its channel and holds deferred dispatches until Update.
 * DispatchAsync stores the parameters in the channel and a matching entry in mAsyncEvents; Update
 * flushes those channels pass by pass and then erases the channels that CheckRef listed as empty.
 * CheckRef itself only lists an event, so a channel found empty stays in the map until Update
 * looks at it again.
 */
#include "events/EventManager.h"

#include <exception>
#include <utility>

#include "platform/engine/Debug.h"

void EventManager::Dispatch(EGlobalEvent aEvent, const EventParams& aParams) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end())
        return;
    // Held so that the channel outlives a listener that tears the bus down.
    std::shared_ptr<CustomEvent> channel = it->second;
    channel->Dispatch(aParams);
    CheckRef(aEvent);
}

void EventManager::DispatchAsync(EGlobalEvent aEvent, EventParams aParams) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end())
        return;
    it->second->DispatchAsync(std::move(aParams));
    // Two deferred dispatches of one event make two entries; the first flush sends both parameter
    // lists and the second finds the queue empty.
    mAsyncEvents.push_back(EventInfo{aEvent, it->second});
    CheckRef(aEvent);
}

void EventManager::Update() {
    if (!mAsyncEvents.empty()) {
        // Each pass handles what the one before it queued. Pass indexes run from 0 to
        // kMaxPassIndex, and whatever the last pass queues stays for the next Update.
        for (int pass = 0;; ++pass) {
            mProcessList.clear();
            std::swap(mProcessList, mAsyncEvents);
            // Walks a copy, because a listener that tears the bus down clears mProcessList during
            // the loop.
            for (const EventInfo& info : std::vector<EventInfo>(mProcessList)) {
                // A failing listener is reported without costing the other deferred dispatches their turn.
                try {
                    info.mEvent->FlushAsyncCommand();
                } catch (...) {
                    engine::Debug::LogException(std::current_exception());
                }
                CheckRef(info.mEventType);
            }
            if (pass >= kMaxPassIndex) {
                engine::Debug::LogError("Infinite loop detected");
                break;
            }
            if (mAsyncEvents.empty())
                break;
        }
    }

    for (EGlobalEvent event : std::vector<EGlobalEvent>(mEventToDelete)) {
        // An event can be listed several times; once its channel is erased, the later entries find
        // nothing and are skipped.
        auto it = mEvents.find(event);
        if (it == mEvents.end())
            continue;
        it->second->CleanListener();
        // A channel that gained listeners again since it was listed is kept.
        if (it->second->Count() == 0)
            mEvents.erase(it);
    }
    mEventToDelete.clear();
}

void EventManager::OnDestroy() {
    MonoSingleton<EventManager>::OnDestroy();
    mEvents.clear();
    mAsyncEvents.clear();
    mEventToDelete.clear();
    mProcessList.clear();
}

void EventManager::CheckEvent(EGlobalEvent aEvent) {
    if (mEvents.find(aEvent) == mEvents.end())
        mEvents.emplace(aEvent, std::make_shared<CustomEvent>());
}

void EventManager::CheckRef(EGlobalEvent aEvent) {
    auto it = mEvents.find(aEvent);
    if (it != mEvents.end() && it->second->Count() == 0)
        mEventToDelete.push_back(aEvent);
}
