#pragma once
// A callable bound to an optional target object. Two delegates are equal when they have the same target and
// the same method; a delegate whose target has been destroyed is "null" and is skipped by events.
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

class ReferenceMap;

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // A method of a target object: Delegate(this, &MyComponent::OnClicked, "OnClicked").
    template <class T>
    Delegate(T* target, void (T::*method)(Args...), std::string methodName = {})
        : mTarget(static_cast<Object*>(target)), mHasTarget(target != nullptr), mName(std::move(methodName)) {
        static_assert(sizeof(method) <= sizeof(mKey), "member pointer too large");
        std::memcpy(mKey, &method, sizeof(method));
        mKeyType = &typeid(method);
        mCall = [method](Object* obj, Args... args) { (static_cast<T*>(obj)->*method)(args...); };
    }

    // A free function: comparable by its address.
    Delegate(void (*function)(Args...), std::string functionName = {}) : mName(std::move(functionName)) {  // NOLINT
        std::memcpy(mKey, &function, sizeof(function));
        mKeyType = &typeid(function);
        mCall = [function](Object*, Args... args) { function(args...); };
    }

    // A function object that belongs to `target` (skipped once it is gone): only equal to copies of itself.
    static Delegate Lambda(std::function<void(Args...)> fn, Object* target, std::string name = {}) {
        if (!target)
            throw std::invalid_argument(
                "Delegate::Lambda: the target is null; use Delegate::Untargeted for a "
                "function object that refers to no engine object");
        return Make(std::move(fn), target, std::move(name));
    }
    // A function object that refers to no engine object: always live, only equal to copies of itself.
    static Delegate Untargeted(std::function<void(Args...)> fn, std::string name = {}) {
        return Make(std::move(fn), nullptr, std::move(name));
    }

    // True when the target existed and has been destroyed. A delegate without a target is always live.
    bool IsNull() const { return mHasTarget && !mTarget; }
    explicit operator bool() const { return static_cast<bool>(mCall); }
    void operator()(Args... args) const {
        if (!mCall)
            return;
        Object* obj = mTarget.get();
        if (mHasTarget && !obj)
            return;
        mCall(obj, args...);
    }

    Object* target() const { return mTarget.get(); }
    ObjectId targetId() const { return mTarget.id(); }
    const std::string& methodName() const { return mName; }

    bool operator==(const Delegate& o) const {
        return mTarget.id() == o.mTarget.id() && mKeyType == o.mKeyType && std::memcmp(mKey, o.mKey, sizeof(mKey)) == 0;
    }

    // Points the target at its copy in an instantiated tree (used for persistent listeners).
    void RemapReferences(const ReferenceMap& map);

private:
    static Delegate Make(std::function<void(Args...)> fn, Object* target, std::string name) {
        static uint64_t counter = 0;
        Delegate d;
        d.mTarget = target;
        d.mHasTarget = target != nullptr;
        d.mName = std::move(name);
        uint64_t id = ++counter;
        std::memcpy(d.mKey, &id, sizeof(id));
        d.mKeyType = &typeid(Delegate);
        d.mCall = [fn = std::move(fn)](Object*, Args... args) { fn(args...); };
        return d;
    }
    template <class...>
    friend class Event;
    Ref<Object> mTarget;
    bool mHasTarget = false;
    alignas(8) unsigned char mKey[16] = {};
    const std::type_info* mKeyType = nullptr;
    std::function<void(Object*, Args...)> mCall;
    std::string mName;
};

}  // namespace engine

#include "platform/engine/ReferenceMap.h"

template <class... Args>
void engine::Delegate<Args...>::RemapReferences(const ReferenceMap& map) {
    mTarget.SetId(map.Map(mTarget.id()));
}
