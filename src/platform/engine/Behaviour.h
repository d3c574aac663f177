#pragma once
// A component with an enabled flag and the lifecycle hooks the engine calls, in this order over a life:
// Awake, OnEnable, Start (before the first Update), Update and LateUpdate every frame, OnDisable, OnDestroy.
// Awake runs when the object is first active in the hierarchy; OnEnable/OnDisable each time the component
// becomes active-and-enabled or stops being so; OnDestroy only for components that were awoken.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Task.h"

namespace engine {

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) { CopyFields(*this, other); }
    // A copy takes the enabled flag; tasks and delayed calls are not copied.
    static constexpr auto Fields() { return engine::Fields<Behaviour, Component>(&Behaviour::mEnabled); }

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    // Starts a frame task owned by this component: it runs at once up to its first wait, and ends when the
    // component is destroyed or its object deactivated. Starting one on an inactive object logs an error.
    Coroutine StartCoroutine(Task<> task);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Calls `fn` after `delay` seconds of game time, by name, unless cancelled or the component is destroyed.
    void Invoke(std::string methodName, float delay, std::function<void()> fn);
    // The same, then again every `repeatRate` seconds.
    void InvokeRepeating(std::string methodName, float delay, float repeatRate, std::function<void()> fn);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();
    bool IsInvoking(const std::string& methodName) const;
    bool IsInvoking() const;

private:
    friend class World;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // OnEnable ran and OnDisable has not yet
    int mUpdateSlot = -1;         // position in the world's update list while active and enabled
};

}  // namespace engine
