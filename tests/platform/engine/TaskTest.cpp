/*
 * Checks when coroutines and delayed calls on a behaviour run, and what ends them early. Tasks
 * leave a trace, such as a frame number or a tick count, in variables that the test owns and
 * passes by reference, and the test compares these after stepping Frame(). StartCoroutine runs a
 * task at once up to its first wait; later steps happen inside frames of 0.1 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Adds nothing to Behaviour; it is a host for StartCoroutine and Invoke.
class Runner : public Behaviour {};

class TaskTest : public EngineTest {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }
};

Task<> WaitOneSecond(std::vector<int>& frames) {
    frames.push_back(Time::frameCount());
    co_await Seconds(1.0f);
    frames.push_back(Time::frameCount());
}

TEST_F(TaskTest, SecondsResumesOnTheRightFrameAtAFixedDelta) {
    std::vector<int> frames;
    Frame();  // frame 1, time 0.1
    // The wait counts from the start time, 0.1, so it is due at 1.1, which is frame 11.
    runner->StartCoroutine(WaitOneSecond(frames));
    ASSERT_EQ(frames, std::vector<int>{1});
    Frame(9);  // time 1.0: 0.9 s have passed
    EXPECT_EQ(frames.size(), 1u);
    Frame();  // frame 11, time 1.1
    EXPECT_EQ(frames, (std::vector<int>{1, 11}));
}

// The awaiting task resumes in the same frame in which this one returns: Chain pushes 6 and then
// frame number 1.
Task<int> Twice(int v) {
    co_await NextFrame();
    co_return v * 2;
}

Task<> Chain(std::vector<int>& out) {
    int a = co_await Twice(3);
    out.push_back(a);
    out.push_back(Time::frameCount());
    // The condition first holds in frame 5. EndOfFrame then resumes within that same frame, so the
    // last entry is -5, the sign setting it apart from the one before.
    co_await Until([] { return Time::frameCount() >= 5; });
    out.push_back(Time::frameCount());
    co_await EndOfFrame();
    out.push_back(-Time::frameCount());
}

TEST_F(TaskTest, NestedTasksReturnValuesAndWaitsChain) {
    std::vector<int> out;
    runner->StartCoroutine(Chain(out));
    EXPECT_TRUE(out.empty());
    Frame();
    EXPECT_EQ(out, (std::vector<int>{6, 1}));
    Frame(4);
    EXPECT_EQ(out, (std::vector<int>{6, 1, 5, -5}));
}

Task<> Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(TaskTest, TasksEndWithTheirOwnerOrItsActivity) {
    int ticks = 0;
    // One tick at the start and one in each of the two frames make 3.
    Coroutine c = runner->StartCoroutine(Forever(ticks));
    Frame(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(c.IsRunning());
    // Deactivating ends the task at once, without waiting for a frame.
    runner->gameObject()->SetActive(false);
    EXPECT_FALSE(c.IsRunning());
    Frame(2);
    EXPECT_EQ(ticks, 3);

    runner->gameObject()->SetActive(true);
    Debug::Capture capture;
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    // Starting on an inactive object logs an error and returns a Coroutine that tests as false; it
    // does not throw.
    EXPECT_FALSE(off->AddComponent<Runner>()->StartCoroutine(Forever(ticks)));
    EXPECT_TRUE(capture.Contains(LogType::Error, "inactive"));

    c = runner->StartCoroutine(Forever(ticks));
    Object::DestroyImmediate(runner->gameObject());
    EXPECT_FALSE(c.IsRunning());
}

// A behaviour whose own member coroutines are started on another behaviour.
class Looper : public Behaviour {
public:
    int ticks = 0;
    bool ready = false;
    // Touches a member after each wait, so it must not resume once the Looper is freed.
    Task<> Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Task<> WaitUntilReady() {
        // The predicate captures this, so even polling it needs a living Looper.
        co_await Until([this] { return ready; });
        ++ticks;
    }
};

// Not a member of Looper, but it awaits one, so it cannot finish once that inner task is ended.
Task<> AwaitOther(Looper* other, int& after) {
    co_await other->WaitUntilReady();
    ++after;
}

TEST_F(TaskTest, MemberCoroutineStartedElsewhereEndsWithItsObject) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& c : {Case{"destroyed at the end of the frame", false}, Case{"destroyed at once", true}}) {
        SCOPED_TRACE(c.name);
        auto* looper = GameObject::Create("Looper")->AddComponent<Looper>();
        // All three tasks are hosted by runner, which stays alive, so their end has to follow from
        // the Looper's destruction and not from their host's.
        Coroutine loop = runner->StartCoroutine(looper->Loop());
        Coroutine waiting = runner->StartCoroutine(looper->WaitUntilReady());
        int after = 0;
        Coroutine nested = runner->StartCoroutine(AwaitOther(looper, after));
        Frame();
        EXPECT_EQ(looper->ticks, 2);
        EXPECT_TRUE(loop.IsRunning() && waiting.IsRunning() && nested.IsRunning());

        if (c.immediate) {
            Object::DestroyImmediate(looper->gameObject());
        } else {
            // Destroy waits for the end of the frame, so one frame must pass before the tasks are
            // expected to have ended.
            Object::Destroy(looper->gameObject());
            Frame();
        }
        EXPECT_FALSE(loop.IsRunning()) << "the task ends when the object its coroutine belongs to is torn down";
        EXPECT_FALSE(waiting.IsRunning());
        EXPECT_FALSE(nested.IsRunning()) << "so does a task awaiting one";
        Frame(3);  // the looper's memory is gone: nothing may resume into it
        EXPECT_EQ(after, 0);
    }
    EXPECT_TRUE(runner->isActiveAndEnabled());
}

// Throws after a wait, so the exception arises inside Frame() and not inside StartCoroutine.
Task<> Throws() {
    co_await NextFrame();
    throw std::runtime_error("task failed");
}

// The stop is asked for while the task is running, so its code goes on to the next co_await and is
// not resumed from there.
Task<> StopsItself(Behaviour* self, int& after) {
    self->StopAllCoroutines();
    co_await NextFrame();
    ++after;
}

TEST_F(TaskTest, FailingTaskIsLoggedAndSelfStopEndsAtTheNextWait) {
    Debug::Capture capture;
    Coroutine c = runner->StartCoroutine(Throws());
    Frame();
    EXPECT_TRUE(capture.Contains(LogType::Exception, "task failed"));
    EXPECT_FALSE(c.IsRunning());

    int after = 0;
    runner->StartCoroutine(StopsItself(runner, after));
    Frame(2);
    EXPECT_EQ(after, 0);
}

TEST_F(TaskTest, InvokeByNameAndCancel) {
    int a = 0, b = 0, r = 0;
    runner->Invoke("A", 0.25f, [&] { ++a; });
    runner->Invoke("B", 0.25f, [&] { ++b; });
    // The first call comes after 0.1 s and the next ones 0.2 s apart. A, due at 0.25, is still
    // pending at 0.2 and runs in the frame that reaches 0.3.
    runner->InvokeRepeating("R", 0.1f, 0.2f, [&] { ++r; });
    EXPECT_TRUE(runner->IsInvoking("A"));
    runner->CancelInvoke("B");
    EXPECT_FALSE(runner->IsInvoking("B"));
    Frame(2);
    EXPECT_EQ(a, 0);
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(runner->IsInvoking("A"));
    EXPECT_EQ(b, 0);
    Frame(2);  // time 0.5: repeats at 0.1, 0.3, 0.5
    EXPECT_EQ(r, 3);
    // Destroys just the component, not its GameObject; that is enough to end the repeating call.
    Object::DestroyImmediate(runner);
    Frame(5);
    EXPECT_EQ(r, 3);
}

}  // namespace
