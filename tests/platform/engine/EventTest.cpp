/*
 * Checks that an event never calls a function listener whose owner has been destroyed. The
 * compile-time part proves that a bare function is not accepted, and the test then invokes one
 * event before and after its owner goes.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A function object cannot be added without saying which object it belongs to.
template <class E, class F>
concept TakesBareFunction = requires(E& e, F f) {
    e.AddListener(f);
};
static_assert(!TakesBareFunction<Event<>, decltype([] {})>);
static_assert(!TakesBareFunction<Event<int>, std::function<void(int)>>);
static_assert(TakesBareFunction<Event<>, Delegate<>>);

using EventTest = EngineTest;

TEST_F(EventTest, FunctionListenersAreSkippedOnceTheirTargetIsGone) {
    Event<int> event;
    GameObject* owner = GameObject::Create("Owner");
    int targeted = 0, untargeted = 0;
    // "Owner" has five letters, so invoking with 1 adds 6. The capture reads the owner, which
    // makes a call after its destruction invalid.
    event.AddListener([owner, &targeted](int v) { targeted += v + static_cast<int>(owner->name.size()); }, owner);
    event.AddListenerUntargeted([&untargeted](int v) { untargeted += v; });
    event.Invoke(1);
    EXPECT_EQ(targeted, 6);
    EXPECT_EQ(untargeted, 1);

    Object::DestroyImmediate(owner);
    event.Invoke(1);  // the first listener would read the destroyed owner
    EXPECT_EQ(targeted, 6);
    EXPECT_EQ(untargeted, 2);

    // A null owner is refused when the listener is added, not silently treated as untargeted.
    EXPECT_THROW(event.AddListener([](int) {}, nullptr), std::invalid_argument);
    EXPECT_THROW(Delegate<>::Lambda([] {}, nullptr), std::invalid_argument);
}

}  // namespace
