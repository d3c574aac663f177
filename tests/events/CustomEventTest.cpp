/*
 * Pins down how an event channel calls, adds, removes and queues listeners, above all when a
 * listener changes the channel while it is dispatching. A probe notes each call as text and then
 * runs its onCall hook, through which a test reaches back into the channel. The listener list
 * holds still during a dispatch: additions and removals made meanwhile take effect afterwards, and
 * an exception must still leave the channel ready for the next dispatch.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "events/CustomEvent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "support/EngineTest.h"

using engine::Delegate;

namespace {

class CustomEventTest : public EngineTest {
protected:
    Probe* NewProbe(const char* name) { return engine::GameObject::Create(name)->AddComponent<Probe>(); }
    // Each call builds a new delegate, so a removal has to match by target, method and parameter
    // types, not by identity.
    static Delegate<> None(Probe* p) { return Delegate<>(p, &Probe::OnNone, "OnNone"); }
    static Delegate<float> Float(Probe* p) { return Delegate<float>(p, &Probe::OnValue, "OnValue"); }
    static Delegate<int> Int(Probe* p) { return Delegate<int>(p, &Probe::OnValue, "OnValue"); }

    CustomEvent channel;
};

// The free listener has no probe to write to, so it counts here. The count outlives a test and has
// to be reset before use.
int gFreeCalls = 0;
void FreeListener() {
    ++gFreeCalls;
}

}  // namespace

TEST_F(CustomEventTest, ParametersAreSpreadOverTypedCallbacks) {
    Probe* p = NewProbe("P");
    CustomEvent four;
    four.AddListener(Delegate<int, int, int, int>(p, &Probe::OnFour, "OnFour"));
    // The probe adds the four values: 1 + 2 + 3 + 4 gives "four 10".
    four.Dispatch({1, 2, 3, 4});
    CustomEvent pair;
    pair.AddListener(Delegate<int, const std::string&>(p, &Probe::OnPair, "OnPair"));
    // The text is wrapped because a bare literal would be stored as a character pointer, which is
    // not the type the listener takes.
    pair.Dispatch({7, std::string("x")});
    EXPECT_EQ(p->calls, (std::vector<std::string>{"four 10", "pair 7 x"}));
}

TEST_F(CustomEventTest, ListenerRemovedDuringDispatchIsStillCalledThenGone) {
    Probe* a = NewProbe("A");
    Probe* b = NewProbe("B");
    Probe* c = NewProbe("C");
    std::vector<std::string> order;
    int countInside = -1;
    a->onCall = [&] {
        order.push_back("A");
        channel.RemoveListener(None(c));
        // Read after the removal but within the first dispatch. It is still 3, which shows that
        // the removal waits for the end; the guard keeps the second dispatch from overwriting it.
        if (countInside < 0)
            countInside = channel.Count();
    };
    b->onCall = [&] { order.push_back("B"); };
    c->onCall = [&] { order.push_back("C"); };
    channel.AddListener(None(a));
    channel.AddListener(None(b));
    channel.AddListener(None(c));

    channel.Dispatch();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(countInside, 3);
    EXPECT_EQ(channel.Count(), 2);
    order.clear();
    channel.Dispatch();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
}

TEST_F(CustomEventTest, ListenerAddedDuringDispatchWaitsForTheNext) {
    Probe* a = NewProbe("A");
    Probe* late = NewProbe("Late");
    bool added = false;
    a->onCall = [&] {
        // Without the flag the second dispatch would add the late listener once more.
        if (!added)
            channel.AddListener(None(late));
        added = true;
    };
    channel.AddListener(None(a));
    channel.Dispatch();
    EXPECT_TRUE(late->calls.empty());
    channel.Dispatch();
    EXPECT_EQ(late->calls.size(), 1u);
}

TEST_F(CustomEventTest, NestedDispatchIsRefusedAndLoggedWhileOthersStillRun) {
    Probe* a = NewProbe("A");
    Probe* b = NewProbe("B");
    // If the inner call went through, it would call this listener again without end. It is dropped
    // with one error, and the outer dispatch goes on to the next listener.
    a->onCall = [&] { channel.Dispatch(); };
    channel.AddListener(None(a));
    channel.AddListener(None(b));

    engine::Debug::Capture log;
    channel.Dispatch();
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(b->calls.size(), 1u);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Nested Dispatch of the same event is ignored at {Listener :: "));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, " CallStack: "));
    EXPECT_FALSE(channel.IsDispatching());
}

TEST_F(CustomEventTest, DuplicateCallbackIsCalledTwiceAndRemovedOneAtATime) {
    Probe* p = NewProbe("P");
    channel.AddListener(None(p));
    channel.AddListener(None(p));
    channel.Dispatch();
    EXPECT_EQ(p->calls.size(), 2u);

    channel.RemoveListener(None(p));
    EXPECT_EQ(channel.Count(), 1);
    p->calls.clear();
    channel.Dispatch();
    EXPECT_EQ(p->calls.size(), 1u);
}

// Waiting removals are counted one by one: two equal requests take out two equal entries, so 3
// listeners become 1. Merging them as duplicates would leave 2.
TEST_F(CustomEventTest, TwoRemovalsDuringDispatchTakeOutBothCopies) {
    Probe* p = NewProbe("P");
    Probe* remover = NewProbe("Remover");
    remover->onCall = [&] {
        channel.RemoveListener(None(p));
        channel.RemoveListener(None(p));
    };
    channel.AddListener(None(remover));
    channel.AddListener(None(p));
    channel.AddListener(None(p));
    channel.Dispatch();
    EXPECT_EQ(channel.Count(), 1);
}

TEST_F(CustomEventTest, RemovalMatchesParameterTypesNotJustTheMethod) {
    Probe* p = NewProbe("P");
    // The same method name with an int and with a float parameter counts as two different
    // callbacks.
    channel.AddListener(Int(p));
    channel.RemoveListener(Float(p));
    EXPECT_EQ(channel.Count(), 1);
    channel.RemoveListener(Int(p));
    EXPECT_EQ(channel.Count(), 0);

    channel.RemoveListener(None(p));  // not registered: nothing happens
    EXPECT_EQ(channel.Count(), 0);
}

TEST_F(CustomEventTest, ListenerOfDestroyedTargetIsSkippedAndTakenOut) {
    Probe* gone = NewProbe("Gone");
    Probe* kept = NewProbe("Kept");
    channel.AddListener(None(gone));
    channel.AddListener(None(kept));
    gFreeCalls = 0;
    channel.AddListener(Delegate<>(&FreeListener, "FreeListener"));  // no target: always live
    // The listener is not removed by hand; the next dispatch finds its target gone, skips it and
    // drops it, leaving 2 of 3.
    engine::Object::DestroyImmediate(gone->gameObject());

    channel.Dispatch();
    EXPECT_EQ(kept->calls.size(), 1u);
    EXPECT_EQ(gFreeCalls, 1);
    EXPECT_EQ(channel.Count(), 2);
}

TEST_F(CustomEventTest, ParameterMismatchIsRaisedAndLeavesTheChannelIdle) {
    Probe* p = NewProbe("P");
    channel.AddListener(Float(p));
    // Types must match exactly, with no conversion between number types. An empty value is no
    // number either.
    const std::vector<EventParams> wrong = {
        {},            // too few
        {0.5f, 1},     // too many
        {0.5},         // double where a float is taken
        {1},           // int where a float is taken
        {std::any()},  // nothing where a number is taken
    };
    for (size_t i = 0; i < wrong.size(); ++i) {
        EXPECT_THROW(channel.Dispatch(wrong[i]), std::invalid_argument) << "case " << i;
        EXPECT_FALSE(channel.IsDispatching()) << "case " << i;
    }
    engine::Debug::Capture log;
    // A correct dispatch after five failures must run without an error in the log; a channel still
    // marked as busy would refuse it as nested.
    channel.Dispatch({0.25f});
    EXPECT_EQ(p->calls, (std::vector<std::string>{"float 0.250000"}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(CustomEventTest, MismatchMessageNamesTheListenerAndTypes) {
    Probe* p = NewProbe("P");
    channel.AddListener(Float(p));
    try {
        channel.Dispatch({1});
        // Reached only when nothing was thrown, which must fail the test.
        FAIL();
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("(int)"), std::string::npos) << what;
        EXPECT_NE(what.find("void OnValue(float)"), std::string::npos) << what;
    }
}

// An empty parameter arrives as a null pointer where an object is taken, while a number parameter
// refuses it.
TEST_F(CustomEventTest, NothingIsAcceptedForObjectParameters) {
    Probe* p = NewProbe("P");
    channel.AddListener(Delegate<engine::Behaviour*>(p, &Probe::OnObject, "OnObject"));
    channel.Dispatch({std::any()});
    // The cast matters: std::any keeps the exact pointer type, and a Probe pointer would not match
    // the base type that the listener takes.
    channel.Dispatch({static_cast<engine::Behaviour*>(p)});
    EXPECT_EQ(p->calls, (std::vector<std::string>{"null", "object"}));
}

TEST_F(CustomEventTest, ThrowingListenerReachesTheDispatcherAndChannelRecovers) {
    Probe* a = NewProbe("A");
    Probe* b = NewProbe("B");
    bool fail = true;
    a->onCall = [&] {
        if (fail)
            throw std::runtime_error("listener failed");
    };
    // Runs in the second dispatch only, because the first ends before it. Its removal of A must
    // then be applied as usual, leaving one listener.
    b->onCall = [&] { channel.RemoveListener(None(a)); };
    channel.AddListener(None(a));
    channel.AddListener(None(b));

    EXPECT_THROW(channel.Dispatch(), std::runtime_error);
    EXPECT_FALSE(channel.IsDispatching());
    EXPECT_TRUE(b->calls.empty());  // the dispatch ended at the failure
    fail = false;
    engine::Debug::Capture log;
    channel.Dispatch();
    EXPECT_EQ(b->calls.size(), 1u);
    EXPECT_EQ(channel.Count(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(CustomEventTest, FlushDispatchesQueuedListsInOrder) {
    Probe* p = NewProbe("P");
    channel.AddListener(Int(p));
    channel.DispatchAsync({1});
    channel.DispatchAsync({2});
    EXPECT_TRUE(p->calls.empty());
    channel.FlushAsyncCommand();
    EXPECT_EQ(p->calls, (std::vector<std::string>{"int 1", "int 2"}));
    // The queue was emptied by the first flush, so this one calls nobody.
    channel.FlushAsyncCommand();
    EXPECT_EQ(p->calls.size(), 2u);
}

TEST_F(CustomEventTest, ListenerQueueingItsOwnChannelCannotHoldAFlushForever) {
    Probe* p = NewProbe("P");
    // Queues a new dispatch on every call. A flush handles just what was waiting when it began, so
    // the listener runs once and one entry stays for the next flush.
    p->onCall = [&] { channel.DispatchAsync({}); };
    channel.AddListener(None(p));
    channel.DispatchAsync({});
    channel.FlushAsyncCommand();
    EXPECT_EQ(p->calls.size(), 1u);
    EXPECT_EQ(channel.QueuedCount(), 1u);
}

TEST_F(CustomEventTest, DiagnosticsNameTargetAndMethod) {
    Probe* p = NewProbe("P");
    channel.AddListener(Float(p));
    channel.AddListener(Delegate<>(&FreeListener, "FreeListener"));
    const std::string str = channel.GetListenerStr();
    // A listener with a target is shown by the target's name, one without a target as "Unknown".
    EXPECT_NE(str.find("{Listener :: P"), std::string::npos) << str;
    EXPECT_NE(str.find(" => void OnValue(float)}"), std::string::npos) << str;
    EXPECT_NE(str.find("{Listener :: Unknown => void FreeListener()}"), std::string::npos) << str;

    const auto refs = channel.GetAllReferences();
    ASSERT_EQ(refs.size(), 2u);
    // References come in the order of registration, so the free function is second.
    EXPECT_EQ(refs[1], "<color=yellow>Listener: Unknown => void FreeListener()</color>");

    engine::Debug::Capture log;
    channel.PrintListeners();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Log, "<color=yellow><B>Listener: Unknown => void FreeListener()</B></color>"));
}
