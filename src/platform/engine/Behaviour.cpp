/*
 * Turns changes of the enabled flag into wake and disable calls on the World, and passes
 * coroutines and delayed calls to it with this component as their owner. No task or timer is kept
 * here.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (mEnabled == value)
        return;
    mEnabled = value;
    GameObject* go = gameObject();
    // The flag is already stored at this point, so on an inactive object the change is remembered
    // without a call to the World.
    if (!go || !go->activeInHierarchy() || !IsAlive())
        return;
    if (value) {
        World::Get().Wake(this);
    } else {
        World::Get().Disable(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return mEnabled && gameObject() && gameObject()->activeInHierarchy() && IsAlive();
}

Coroutine Behaviour::StartCoroutine(Task<> task) {
    return World::Get().StartCoroutine(this, std::move(task));
}
void Behaviour::StopCoroutine(Coroutine coroutine) {
    World::Get().StopCoroutine(coroutine);
}
void Behaviour::StopAllCoroutines() {
    World::Get().StopCoroutinesOf(this);
}

void Behaviour::Invoke(std::string methodName, float delay, std::function<void()> fn) {
    // One-shot and repeating calls share one World function; a single call passes a repeat rate of
    // 0.
    World::Get().Invoke(this, std::move(methodName), delay, 0.0f, std::move(fn));
}
void Behaviour::InvokeRepeating(std::string methodName, float delay, float repeatRate, std::function<void()> fn) {
    World::Get().Invoke(this, std::move(methodName), delay, repeatRate, std::move(fn));
}
void Behaviour::CancelInvoke(const std::string& methodName) {
    World::Get().CancelInvoke(this, &methodName);
}
void Behaviour::CancelInvoke() {
    // No name is passed, so the request is not limited to one method.
    World::Get().CancelInvoke(this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& methodName) const {
    return World::Get().IsInvoking(this, &methodName);
}
bool Behaviour::IsInvoking() const {
    return World::Get().IsInvoking(this, nullptr);
}

}  // namespace engine
