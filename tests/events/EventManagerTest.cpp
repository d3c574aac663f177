/*
 * Drives an EventManager through real frames and checks what its listeners receive. Dispatch
 * reaches a listener within the call, while DispatchAsync holds the event back until the next
 * Frame(). SetUp gives each test a new bus and one Probe, whose calls list shows what arrived and
 * whose onCall hook lets a listener throw or queue further events. Where the bus should report
 * trouble and carry on, the engine log is captured and searched.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "events/EventManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "support/EngineTest.h"

using engine::Delegate;

namespace {

class EventManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bus = engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
        probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
    }
    // Looks at the map entry alone, so a channel whose last listener has gone still counts until
    // the bus erases it.
    bool HasChannel(EGlobalEvent e) const { return bus->Events().count(e) != 0; }
    // The Delegate<float> type picks the float overload of Probe::OnValue, which also exists for
    // int.
    Delegate<float> Progress() { return Delegate<float>(probe, &Probe::OnValue, "OnValue"); }
    Delegate<> None() { return Delegate<>(probe, &Probe::OnNone, "OnNone"); }

    EventManager* bus = nullptr;
    Probe* probe = nullptr;
};

}  // namespace

TEST_F(EventManagerTest, DispatchCallsListenerAtOnce) {
    EXPECT_EQ(EventManager::Instance(), bus);
    bus->AddListener(EGlobalEvent::OnLoadingProgress, Progress());
    bus->Dispatch(EGlobalEvent::OnLoadingProgress, {0.5f});
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"float 0.500000"}));
}

TEST_F(EventManagerTest, ChannelEmptiedByRemovalIsDroppedInTheNextFrame) {
    bus->AddListener(EGlobalEvent::OnLoadingEnded, None());
    // None() builds a second delegate here, so removal has to match by target and method and not
    // by identity.
    bus->RemoveListener(EGlobalEvent::OnLoadingEnded, None());
    bus->Dispatch(EGlobalEvent::OnLoadingEnded);
    // Removal only empties the channel; the map entry stays until the next frame.
    EXPECT_TRUE(HasChannel(EGlobalEvent::OnLoadingEnded));
    EXPECT_EQ(bus->Events().at(EGlobalEvent::OnLoadingEnded)->Count(), 0);
    EXPECT_TRUE(probe->calls.empty());

    Frame();
    EXPECT_FALSE(HasChannel(EGlobalEvent::OnLoadingEnded));
    bus->Dispatch(EGlobalEvent::OnLoadingEnded);  // no channel: dropped silently
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(EventManagerTest, ListenerAddedAgainBeforeTheDropKeepsItsChannel) {
    bus->AddListener(EGlobalEvent::OnLoadingStarted, None());
    bus->RemoveListener(EGlobalEvent::OnLoadingStarted, None());
    // The channel is already due to be dropped, so the drop must look at the listener count again
    // or this new listener would be lost.
    bus->AddListener(EGlobalEvent::OnLoadingStarted, None());
    Frame();
    bus->Dispatch(EGlobalEvent::OnLoadingStarted);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(EventManagerTest, DeferredDispatchWithoutListenerIsDropped) {
    // Whether anyone listens is decided when the event is queued: the listener added on the next
    // line comes too late, although it is there before the frame runs.
    bus->DispatchAsync(EGlobalEvent::OnLoadingStarted);
    bus->AddListener(EGlobalEvent::OnLoadingStarted, None());
    Frame(2);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(EventManagerTest, DeferredDispatchesArriveNextFrameInOrderOnce) {
    bus->AddListener(EGlobalEvent::OnLoadingProgress, Progress());
    bus->DispatchAsync(EGlobalEvent::OnLoadingProgress, {0.25f});
    bus->DispatchAsync(EGlobalEvent::OnLoadingProgress, {0.75f});
    EXPECT_TRUE(probe->calls.empty());
    Frame();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"float 0.250000", "float 0.750000"}));
    // A second frame shows that delivered events have left the queue.
    Frame();
    EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(EventManagerTest, PingPongStopsAfter102PassesAndContinuesNextFrame) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<Probe>();
    std::vector<char> order;
    // Each delivery queues the other event, so without a limit on passes the first Frame() would
    // never return.
    probe->onCall = [&] {
        order.push_back('A');
        bus->DispatchAsync(EGlobalEvent::OnStopRecording);
    };
    other->onCall = [&] {
        order.push_back('B');
        bus->DispatchAsync(EGlobalEvent::OnStartRecording);
    };
    bus->AddListener(EGlobalEvent::OnStartRecording, None());
    bus->AddListener(EGlobalEvent::OnStopRecording, Delegate<>(other, &Probe::OnNone, "OnNone"));
    bus->DispatchAsync(EGlobalEvent::OnStartRecording);

    engine::Debug::Capture log;
    Frame();
    ASSERT_EQ(order.size(), 102u);
    // Even indexes are A and odd ones B. The last index, 101, is therefore a B, and that call has
    // queued OnStartRecording, which is why order[102] below must be an A.
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(order[i], i % 2 == 0 ? 'A' : 'B') << i;
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Infinite loop detected"));

    // The dispatch queued by the 102nd pass is delivered in the next frame.
    Frame();
    ASSERT_GT(order.size(), 102u);
    EXPECT_EQ(order[102], 'A');
}

TEST_F(EventManagerTest, EventQueueingItselfEndsTheFrame) {
    // The same limit has to hold when a single event feeds itself, not just for a pair.
    probe->onCall = [&] { bus->DispatchAsync(EGlobalEvent::OnTakeSnapshot); };
    bus->AddListener(EGlobalEvent::OnTakeSnapshot, None());
    bus->DispatchAsync(EGlobalEvent::OnTakeSnapshot);
    engine::Debug::Capture log;
    Frame();
    EXPECT_EQ(probe->calls.size(), 102u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Infinite loop detected"));
}

TEST_F(EventManagerTest, FailingDeferredListenerIsLoggedAndOthersStillDelivered) {
    auto* thrower = engine::GameObject::Create("Thrower")->AddComponent<Probe>();
    // Probe notes the call before it runs onCall, so a delivery that throws is still counted in
    // calls.
    thrower->onCall = [] { throw std::runtime_error("broken listener"); };
    bus->AddListener(EGlobalEvent::OnEnableFlash, Delegate<>(thrower, &Probe::OnNone, "OnNone"));
    bus->AddListener(EGlobalEvent::OnSwitchCamera, None());
    bus->DispatchAsync(EGlobalEvent::OnEnableFlash);
    bus->DispatchAsync(EGlobalEvent::OnSwitchCamera);
    engine::Debug::Capture log;
    Frame();
    EXPECT_TRUE(log.Contains("broken listener"));
    EXPECT_EQ(probe->calls.size(), 1u);
    bus->DispatchAsync(EGlobalEvent::OnEnableFlash);  // the channel is not stuck dispatching
    // The hook is cleared after queueing but before the frame, so the second delivery runs
    // through. The count of 2 below is the throwing call plus this one.
    thrower->onCall = nullptr;
    Frame();
    EXPECT_EQ(thrower->calls.size(), 2u);
}

TEST_F(EventManagerTest, DestroyedBusForgetsEverything) {
    bus->AddListener(EGlobalEvent::OnLoadingStarted, None());
    // This event is still waiting when the bus is destroyed, and the later frame must not deliver
    // it.
    bus->DispatchAsync(EGlobalEvent::OnLoadingStarted);
    engine::Object::DestroyImmediate(bus->gameObject());
    EXPECT_FALSE(EventManager::IsInstantiated());
    EXPECT_TRUE(bus->Events().empty());
    Frame();
    EXPECT_TRUE(probe->calls.empty());
}
