#pragma once
// One event channel: an ordered list of typed listeners, all called in the order added when the channel is
// dispatched with a parameter list. Listeners may add or remove listeners while it dispatches (the change shows
// from the next dispatch), listeners whose target object is gone are dropped on the way, a dispatch from inside
// its own dispatch is refused with an error, and dispatches can be queued and flushed later.
//
// A listener that throws ends the dispatch: the exception reaches the dispatcher, the listeners after it are not
// called by that dispatch, and the channel is idle again (the next dispatch is not refused as nested).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "events/BaseListener.h"
#include "events/Listener0.h"
#include "events/Listener1.h"
#include "events/Listener2.h"
#include "events/Listener3.h"
#include "events/Listener4.h"
#include "platform/engine/Delegate.h"

namespace detail {
template <class... Args>
struct ListenerForm;
template <>
struct ListenerForm<> {
    using type = Listener0;
};
template <class T1>
struct ListenerForm<T1> {
    using type = Listener1<T1>;
};
template <class T1, class T2>
struct ListenerForm<T1, T2> {
    using type = Listener2<T1, T2>;
};
template <class T1, class T2, class T3>
struct ListenerForm<T1, T2, T3> {
    using type = Listener3<T1, T2, T3>;
};
template <class T1, class T2, class T3, class T4>
struct ListenerForm<T1, T2, T3, T4> {
    using type = Listener4<T1, T2, T3, T4>;
};
}  // namespace detail

class CustomEvent {
public:
    // Number of listeners, counting those marked for removal but not yet taken out.
    int Count() const { return static_cast<int>(mListeners.size()); }

    // Appends a listener for the callback; no duplicate check, so a callback added twice is called twice.
    template <class... Args>
    void AddListener(const engine::Delegate<Args...>& aCallback) {
        static_assert(sizeof...(Args) <= 4, "event callbacks take at most four parameters");
        mListeners.push_back(std::make_shared<typename detail::ListenerForm<Args...>::type>(aCallback));
    }

    // Marks the first listener of exactly this form (arity and parameter types) whose callback equals the given
    // one; it is taken out at once, or at the end of the running dispatch.
    template <class... Args>
    void RemoveListener(const engine::Delegate<Args...>& aCallback) {
        using Form = typename detail::ListenerForm<Args...>::type;
        for (const auto& listener : mListeners) {
            auto* typed = dynamic_cast<Form*>(listener.get());
            if (!typed || !(typed->mCallback == aCallback) || IsMarked(listener.get()))
                continue;
            mDeletedListener.push_back(listener);
            break;
        }
        if (!mInsideDispatch)
            CleanListener();
    }

    // Calls every live listener with the parameters; refused (with an error in the log) when already dispatching.
    void Dispatch(const EventParams& aParams = {});
    // Queues a parameter list for the next FlushAsyncCommand.
    void DispatchAsync(EventParams aParams);
    // Dispatches the lists queued before the flush began, oldest first, then cleans up. Lists queued while the
    // flush runs (by the listeners it calls) stay queued for the next flush, so a listener that keeps queueing
    // its own channel cannot hold one flush forever.
    void FlushAsyncCommand();
    // Takes the marked listeners out (deferred to the end of the dispatch while one runs).
    void CleanListener();

    bool IsDispatching() const { return mInsideDispatch; }
    size_t QueuedCount() const { return mCommandQueue.size(); }

    void PrintListeners() const;
    std::string GetListenerStr() const;
    std::vector<std::string> GetAllReferences() const;

private:
    bool IsMarked(const BaseListener* aListener) const;
    void TakeOutMarked();

    std::vector<std::shared_ptr<BaseListener>> mListeners;
    std::vector<std::shared_ptr<BaseListener>> mDeletedListener;
    bool mInsideDispatch = false;
    std::vector<EventParams> mCommandQueue;
};
