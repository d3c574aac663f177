/*
 * Builds the awaiters that tasks wait on: each is a condition, a phase and a flag for testing
 * before suspending, and Suspend hands the first two to the World with the coroutine handle.
 */
#include "platform/engine/Task.h"

#include "platform/engine/Coroutine.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {

void WaitAwaiter::Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* promise) {
    World::Get().Wait(h, promise, ready, phase);
}

WaitAwaiter NextFrame() {
    return {};
}

WaitAwaiter Seconds(float seconds) {
    // The wake time is fixed at the call: Seconds(0.5f) at time 2.0 is ready from about 2.5.
    double wake = Time::timeAsDouble() + seconds;
    // A small tolerance absorbs the rounding of a fixed delta added up frame by frame.
    return {[wake] { return Time::timeAsDouble() >= wake - 1e-5; }, WaitPhase::Update, false};
}

WaitAwaiter SecondsRealtime(float seconds) {
    double wake = World::Get().clock().unscaledTime + seconds;
    return {[wake] { return World::Get().clock().unscaledTime >= wake - 1e-5; }, WaitPhase::Update, false};
}

WaitAwaiter EndOfFrame() {
    return {{}, WaitPhase::EndOfFrame, false};
}

WaitAwaiter Until(std::function<bool()> condition) {
    return {std::move(condition), WaitPhase::Update, true};
}

WaitAwaiter While(std::function<bool()> condition) {
    // Inverts the condition and tests it at once, so a condition that is already false causes no
    // suspension.
    return {[c = std::move(condition)] { return !c(); }, WaitPhase::Update, true};
}

bool Coroutine::IsRunning() const {
    // An id of 0 means no coroutine, so waiting on a default one returns immediately.
    return mId != 0 && World::Get().IsRunning(*this);
}

WaitAwaiter Wait(Coroutine coroutine) {
    return Until([coroutine] { return !coroutine.IsRunning(); });
}

}  // namespace engine
