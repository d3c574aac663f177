#pragma once
// A signal with typed arguments. Persistent listeners (configured on a template, such as a blocker's close
// action) are copied by Instantiate with their targets remapped; runtime listeners are not copied. Listeners
// whose target has been destroyed are skipped. Listeners added or removed while the event is being invoked
// take effect from the next invocation.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/engine/Delegate.h"
#include "platform/engine/ReferenceMap.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = Delegate<Args...>;

    Event() = default;
    // A copy carries the persistent listeners only.
    Event(const Event& o) : mPersistent(o.mPersistent) {}
    Event& operator=(const Event& o) {
        mPersistent = o.mPersistent;
        mRuntime.clear();
        return *this;
    }

    void AddListener(Listener listener) { mRuntime.push_back(std::move(listener)); }
    // A function object that belongs to `target` (the object it captures): skipped once `target` is gone.
    // Returns the delegate so that it can be removed again.
    Listener AddListener(std::function<void(Args...)> fn, Object* target) {
        if (!target) {
            throw std::invalid_argument(
                "Event::AddListener: the listener's target is null; pass the object the listener captures, or "
                "use AddListenerUntargeted for one that refers to no engine object");
        }
        return AddRuntime(Listener::Lambda(std::move(fn), target));
    }
    // A function object that refers to no engine object (it captures plain values or nothing): always called.
    Listener AddListenerUntargeted(std::function<void(Args...)> fn) {
        return AddRuntime(Listener::Untargeted(std::move(fn)));
    }
    // A function object needs its target: AddListener(fn, target), or AddListenerUntargeted(fn).
    template <class F>
    requires(!std::is_convertible_v<F, Listener>) void AddListener(F&&) = delete;
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        AddListener(Listener(target, method));
    }
    void RemoveListener(const Listener& listener) {
        auto it = std::find(mRuntime.begin(), mRuntime.end(), listener);
        if (it != mRuntime.end())
            mRuntime.erase(it);
    }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        RemoveListener(Listener(target, method));
    }
    void RemoveAllListeners() { mRuntime.clear(); }

    // Configured listeners, kept by copies of the object that owns the event.
    void AddPersistentListener(Listener listener) { mPersistent.push_back(std::move(listener)); }
    void RemoveAllPersistentListeners() { mPersistent.clear(); }

    size_t listenerCount() const { return mRuntime.size() + mPersistent.size(); }

    void Invoke(Args... args) const {
        // Snapshot, so that listeners may add or remove listeners while being called.
        auto persistent = mPersistent;
        auto runtime = mRuntime;
        for (const auto& l : persistent)
            l(args...);
        for (const auto& l : runtime)
            l(args...);
    }

    void RemapReferences(const ReferenceMap& map) {
        for (auto& l : mPersistent)
            l.RemapReferences(map);
    }

private:
    Listener AddRuntime(Listener l) {
        mRuntime.push_back(l);
        return l;
    }
    std::vector<Listener> mPersistent;
    std::vector<Listener> mRuntime;
};

}  // namespace engine
