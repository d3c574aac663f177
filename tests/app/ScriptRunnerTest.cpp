/*
 * Plays short text scripts against a running engine host and checks what the app then sees, or
 * which message a failed step leaves. Parse turns the text into steps, BeforeFrame carries them
 * out ahead of the frames, and small logging components copy the resulting Input state into a
 * vector owned by the test, which is compared once the run is over. One fixture works with fake
 * hooks that answer for any object, the other adds real screens for the steps that look for
 * screens or search by name at any depth. In both, Run ties a local runner to the host only for
 * the length of the run.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "screens/support/ScreenTestKit.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records the touches it sees, frame by frame.
class TouchLog : public Behaviour {
public:
    // Points to a vector of the test and has to be set before the first frame, since Update writes
    // through it without a null check. The other logging components below work the same way.
    std::vector<std::pair<int, TouchPhase>>* log = nullptr;
    void Update() override {
        for (const Touch& t : Input::touches())
            log->push_back({Time::frameCount(), t.phase});
    }
};

class ScriptRunnerTest : public EngineTest {
protected:
    // Runs the script to its end (or failure), at most `frames` frames.
    ScriptRunner Run(const std::string& script, int frames = 200) {
        ScriptRunner runner(ScriptRunner::Parse(script), hooks);
        // The host keeps a callback that refers to the local runner, so it is cleared again before
        // the runner is returned; a later frame would otherwise call into an object that is gone.
        host.SetBeforeFrame([&runner] { runner.BeforeFrame(); });
        host.RunUntil([&runner] { return runner.finished(); }, frames);
        host.SetBeforeFrame({});
        return runner;
    }
    // The first hook places every object at (10, 20) and the second gives the object's name as its
    // text, so tests can name exact points and texts without building any UI. Being a member, it
    // can be changed by a test before it calls Run.
    ScriptRunner::Hooks hooks{[](GameObject*) {
                                  return std::optional<Vector2>(Vector2{10, 20});
                              },
                              [](GameObject* go) { return std::optional<std::string>(go->name); },
                              {}};
};

TEST_F(ScriptRunnerTest, ParsingSkipsCommentsAndRejectsUnknownSteps) {
    auto steps = ScriptRunner::Parse("# a comment\n\nwait 3\nexpect text Root/Label Hello there\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].rest, "Hello there");
    try {
        ScriptRunner::Parse("wait 1\nfly away\n");
        FAIL() << "an unknown step must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos);
    }
}

// A step that cannot start says what is wrong with it, on its line.
TEST_F(ScriptRunnerTest, StepsWithMissingOrBadArgumentsFailWithTheReason) {
    GameObject::Create("Root");
    // The second text is only a part of the expected message. Root exists, so 'pinch Root' gets as
    // far as the argument count instead of failing on a missing object, and '5,5' is a point that
    // needs no object.
    const std::pair<const char*, const char*> cases[] = {
        {"tap", "line 1 (tap): this step needs 1 argument(s)"},
        {"press 5,5", "this step needs 2 argument(s)"},
        {"press Nowhere 1", "no object at 'Nowhere'"},
        {"pinch Root", "this step needs 2 argument(s)"},
        {"wait soon", "bad argument: stoi"},
        {"drag 1,1 from 2,2", "write: drag FROM to TO [FRAMES]"},
        {"key ctrl+x", "unknown key 'ctrl+x'"},
        {"expect colour Root", "expect what?"},
        {"expect screen Screen_Nowhere", "there is no screen 'Screen_Nowhere'"},
        {"wait screen Screen_Nowhere", "there is no screen 'Screen_Nowhere'"},
        {"minimise maybe", "write: minimise on|off"},
        {"on-screen-keyboard", "this step needs 1 argument(s)"},
        {"screenshot out.png", "the screenshot could not be written"},
    };
    for (const auto& [script, reason] : cases) {
        ScriptRunner r = Run(std::string(script) + "\n");
        EXPECT_TRUE(r.failed()) << script;
        EXPECT_NE(r.failure().find(reason), std::string::npos) << script << ": " << r.failure();
    }
}

TEST_F(ScriptRunnerTest, TapPressesAndReleasesOnTheTargetAfterTheWait) {
    std::vector<std::pair<int, TouchPhase>> log;
    GameObject* root = GameObject::Create("Root");
    GameObject::Create("Button", root->transform());
    // Input::touches() belongs to no object, so the log can sit on Root although the tap goes to
    // the button.
    root->AddComponent<TouchLog>()->log = &log;

    ScriptRunner r = Run("wait 2\ntap Root/Button\nexpect active Root/Button\n");
    ASSERT_FALSE(r.failed()) << r.failure();
    ASSERT_EQ(log.size(), 2u);
    // The wait takes up frames 1 and 2, so the press is seen in frame 3 and the lift in frame 4. A
    // tap is never down and up within one frame.
    EXPECT_EQ(log[0], std::make_pair(3, TouchPhase::Began));
    EXPECT_EQ(log[1], std::make_pair(4, TouchPhase::Ended));
}

// Records the mouse wheel and whether Shift is held, frame by frame.
class WheelLog : public Behaviour {
public:
    std::vector<std::tuple<Vector2, Vector2, bool>>* log = nullptr;
    void Update() override {
        // Frames without wheel movement are left out, so a turn that lasts one frame gives exactly
        // one entry.
        if (Input::mouseScrollDelta() != Vector2{})
            log->push_back({Input::mousePosition(), Input::mouseScrollDelta(), Input::GetKey(KeyCode::LeftShift)});
    }
};

TEST_F(ScriptRunnerTest, WheelTurnsForOneFrameOverThePointWithShiftWhenAsked) {
    std::vector<std::tuple<Vector2, Vector2, bool>> log;
    GameObject::Create("Root")->AddComponent<WheelLog>()->log = &log;
    // The first target is a literal point, the second goes through the hook and becomes (10, 20).
    // The amount ends up in y, with x left at 0. The closing wait runs further frames, in which a
    // wheel value that was not reset would add a third entry.
    ScriptRunner r = Run("wheel 40,50 2\nwheel Root -1.5 shift\nwait 2\n");
    ASSERT_FALSE(r.failed()) << r.failure();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::make_tuple(Vector2(40, 50), Vector2(0, 2), false));
    EXPECT_EQ(log[1], std::make_tuple(Vector2(10, 20), Vector2(0, -1.5f), true));
    // Shift is accepted as the last word, but another key name there fails the step.
    EXPECT_TRUE(Run("wheel 1,1 1 ctrl\n").failed());
}

class DropLog : public Behaviour {
public:
    std::vector<std::pair<Vector2, std::vector<std::string>>>* log = nullptr;
    void Update() override {
        // A drop is logged only in frames that carry files, so the number of entries is the number
        // of frames in which the app saw one.
        if (!Input::droppedFiles().empty())
            log->push_back({Input::dropPosition(), Input::droppedFiles()});
    }
};

TEST_F(ScriptRunnerTest, DropHandsTheFilesOverTogetherAtThePoint) {
    std::vector<std::pair<Vector2, std::vector<std::string>>> log;
    GameObject::Create("Root")->AddComponent<DropLog>()->log = &log;
    // One relative and one absolute path: the first must arrive joined to the current directory,
    // the second unchanged. Both belong to the same entry, because the app gets them as one drop.
    ScriptRunner r = Run("drop Root toy.jpg /pictures/cat.png\nwait 2\n");
    ASSERT_FALSE(r.failed()) << r.failure();
    ASSERT_EQ(log.size(), 1u) << "one frame";
    EXPECT_EQ(log[0].first, Vector2(10, 20));
    EXPECT_EQ(log[0].second,
              (std::vector<std::string>{(std::filesystem::current_path() / "toy.jpg").string(), "/pictures/cat.png"}));
    EXPECT_TRUE(Run("drop 5,5\n").failed()) << "nothing to drop";
}

TEST_F(ScriptRunnerTest, CentredComparesTwoObjectsCentresOnTheScreen) {
    GameObject::Create("Root")->transform();
    GameObject::Create("Other");
    GameObject::Create("Elsewhere");
    // The usual hook puts all objects on the same point, which would make any pair centred. Here
    // Root and Other share (10, 21), while Elsewhere is 20 across and 1 down from them, a distance
    // of about 20.02 that the message gives as 20.
    hooks.screenPointOf = [](GameObject* go) {
        return std::optional<Vector2>(go->name == "Elsewhere" ? Vector2{30, 20} : Vector2{10, 21});
    };
    EXPECT_FALSE(Run("expect centred Root Other\n").failed());
    ScriptRunner r = Run("expect centred Root Elsewhere\n");
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.failure().find("20 pixels apart"), std::string::npos) << r.failure();
    EXPECT_TRUE(Run("expect centred Root\n").failed()) << "two objects to compare";
}

TEST_F(ScriptRunnerTest, OnScreenKeyboardStepSwitchesTheKeyboardOnAndOff) {
    ScriptRunner on = Run("on-screen-keyboard on\n");
    ASSERT_FALSE(on.failed()) << on.failure();
    EXPECT_TRUE(Input::onScreenKeyboardWanted());
    // The wanted state lives in Input and outlasts a run, so the second script starts with the
    // keyboard on and really has to switch it off.
    ScriptRunner off = Run("on-screen-keyboard off\n");
    ASSERT_FALSE(off.failed()) << off.failure();
    EXPECT_FALSE(Input::onScreenKeyboardWanted());
    ScriptRunner bad = Run("on-screen-keyboard maybe\n");
    EXPECT_TRUE(bad.failed());
    EXPECT_NE(bad.failure().find("on|off"), std::string::npos) << bad.failure();
}

// Records what the app is told about being paused.
class PauseLog : public Behaviour {
public:
    std::vector<bool>* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused); }
};

TEST_F(ScriptRunnerTest, MinimiseStepPausesTheAppAndRestoreResumesIt) {
    std::vector<bool> pauses;
    GameObject::Create("Log")->AddComponent<PauseLog>()->log = &pauses;
    // The script must keep advancing while the app is paused, or 'minimise off' would not be
    // reached and the log would lack its closing false.
    ScriptRunner run = Run("minimise on\nwait 2\nminimise off\n");
    ASSERT_FALSE(run.failed()) << run.failure();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    ScriptRunner bad = Run("minimise maybe\n");
    EXPECT_TRUE(bad.failed());
    EXPECT_NE(bad.failure().find("on|off"), std::string::npos) << bad.failure();
}

// Records the touches of every frame that has some.
class TouchFrameLog : public Behaviour {
public:
    // Keeps the whole touch list of a frame together, so that the two fingers can be compared with
    // each other and with the frame before.
    std::vector<std::vector<Touch>>* log = nullptr;
    void Update() override {
        if (!Input::touches().empty())
            log->push_back(Input::touches());
    }
};

// A pinch is two fingers as a touch screen reports them: put down on the point one after the other, moved
// apart and round together with deltas, lifted.
TEST_F(ScriptRunnerTest, PinchPutsTwoFingersOnThePointAndSpreadsAndTurnsThem) {
    std::vector<std::vector<Touch>> log;
    GameObject::Create("Root")->AddComponent<TouchFrameLog>()->log = &log;
    // The arguments are the point, the factor for the distance, the turn in degrees and the number
    // of moving frames. That gives log entry 0 for the first finger, 1 for the second, 2 to 5 for
    // the moves and 6 for the lift.
    ScriptRunner r = Run("pinch 500,400 2 90 4\n");
    ASSERT_FALSE(r.failed()) << r.failure();
    ASSERT_EQ(log.size(), 7u) << "down, second down, four moves, lift";
    ASSERT_EQ(log[0].size(), 1u);
    EXPECT_EQ(log[0][0].phase, TouchPhase::Began);
    ASSERT_EQ(log[1].size(), 2u);
    // The first finger stays in the list while the second goes down, reported as Stationary rather
    // than as a second Began.
    EXPECT_EQ(log[1][0].phase, TouchPhase::Stationary);
    EXPECT_EQ(log[1][1].phase, TouchPhase::Began);
    const Vector2 start = log[1][1].position - log[1][0].position;
    EXPECT_LE(start.magnitude(), 80) << "both fingers on what is at the point, a small sticker too";
    // The point of the script is the middle between the fingers, not the place of either one.
    EXPECT_NEAR(((log[1][0].position + log[1][1].position) * 0.5f - Vector2{500, 400}).magnitude(), 0, 1e-3f);
    // Starts at entry 2 because entry 1 is the earliest with both fingers, and the deltas are
    // checked against the entry before. The finger ids must match the list order throughout.
    for (size_t f = 2; f < 6; ++f) {
        ASSERT_EQ(log[f].size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(log[f][i].fingerId, int(i));
            EXPECT_EQ(log[f][i].phase, TouchPhase::Moved);
            EXPECT_NEAR((log[f][i].deltaPosition - (log[f][i].position - log[f - 1][i].position)).magnitude(), 0,
                        1e-3f);
        }
    }
    // The vector from finger 0 to finger 1 must end up along positive y at twice its first length:
    // fingers that start 60 apart along x would end at (0, 120).
    const Vector2 end = log[5][1].position - log[5][0].position;
    EXPECT_NEAR(end.x, 0, 1e-3f);
    EXPECT_NEAR(end.y, start.magnitude() * 2, 1e-3f) << "twice as far apart and a quarter turn on";
    ASSERT_EQ(log[6].size(), 2u);
    EXPECT_EQ(log[6][0].phase, TouchPhase::Ended);
    EXPECT_EQ(log[6][1].phase, TouchPhase::Ended);
}

TEST_F(ScriptRunnerTest, FailedExpectationsNameTheLine) {
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    hidden->SetActive(false);
    // An inactive object still exists, so 'expect missing' fails for it, and a tap on it is
    // refused as inactive rather than as not found. The text case reads "Root" because the hook
    // returns the object's name.
    struct Case {
        const char* script;
        const char* failure;
    } cases[] = {
        {"expect active Root/Hidden", "line 1 (expect active Root/Hidden): 'Root/Hidden' is not active"},
        {"wait 1\nexpect missing Root/Hidden", "line 2"},
        {"expect text Root Other", "the text is \"Root\", not \"Other\""},
        {"tap Root/Nowhere", "no object at 'Root/Nowhere'"},
        {"tap Root/Hidden", "is not active"},
        {"key jump", "unknown key 'jump'"},
    };
    for (const auto& c : cases) {
        ScriptRunner r = Run(c.script);
        EXPECT_TRUE(r.failed()) << c.script;
        EXPECT_NE(r.failure().find(c.failure), std::string::npos) << r.failure();
    }
    // The opposite checks must pass for the same object. A wait also takes a value with an s at
    // its end, beside the plain frame count.
    EXPECT_FALSE(Run("expect inactive Root/Hidden\nexpect missing Root/Gone\nwait 0.5s\n").failed());
}

// Screens for the screen-aware steps: the manager of the screen tests with a menu (A) on the main layer and a
// popup (P) above it, each given a few named children.
class ScreenScriptTest : public screentest::ScreenFixture {
protected:
    // Hides nothing from the base fixture but brings its own hooks: only the point is answered, so
    // scripts here should not ask for an object's text.
    ScriptRunner Run(const std::string& script, int frames = 400) {
        ScriptRunner::Hooks hooks{[](GameObject*) { return std::optional<Vector2>(Vector2{1, 1}); }, {}, {}};
        ScriptRunner runner(ScriptRunner::Parse(script), hooks);
        host.SetBeforeFrame([&runner] { runner.BeforeFrame(); });
        host.RunUntil([&runner] { return runner.finished(); }, frames);
        host.SetBeforeFrame({});
        return runner;
    }
    // Creates one object per path part below the screen and returns the last. For
    // "PNL_Deep/BTN_Same" the first pass takes characters 0 to 7 and continues at 9; the second
    // finds no slash, takes the rest and sets start past the end, which stops the loop. Existing
    // parts are not reused, so a repeated path makes duplicates.
    GameObject* Child(EScreen screen, const std::string& path, bool active = true) {
        engine::Transform* parent = Screen(screen)->transform();
        GameObject* go = nullptr;
        for (size_t start = 0; start <= path.size();) {
            size_t slash = std::min(path.find('/', start), path.size());
            go = GameObject::Create(path.substr(start, slash - start), parent);
            parent = go->transform();
            start = slash + 1;
        }
        // Only the last object is switched; the parents made on the way stay active.
        go->SetActive(active);
        return go;
    }
};

TEST_F(ScreenScriptTest, AnyDepthTargetsPickTheFirstActiveObjectTopLayerFirst) {
    MakeManager(false);
    ShowAndSettle(screentest::A);
    ShowAndSettle(screentest::P, EScreenHistory::None);
    GameObject* menuSame = Child(screentest::A, "PNL_Deep/BTN_Same");
    GameObject* popupSame = Child(screentest::P, "BTN_Same");
    GameObject* menuHidden = Child(screentest::A, "BTN_Hidden");
    Child(screentest::P, "BTN_Hidden", false);
    GameObject* nested = Child(screentest::A, "PNL_Group/BTN_Child");
    Child(screentest::P, "PNL_Group");  // the popup's group has no such child: the menu's is found
    // The popup lies above the menu and wins when both have a match, but its inactive BTN_Hidden
    // is passed over for the menu's active one. Naming the parent as well reaches the menu's
    // BTN_Same despite the popup's, and a name found nowhere gives null.
    struct Case {
        const char* target;
        GameObject* expected;
    } cases[] = {
        {"**/BTN_Same", popupSame},         {"**/BTN_Hidden", menuHidden}, {"**/PNL_Group/BTN_Child", nested},
        {"**/PNL_Deep/BTN_Same", menuSame}, {"**/BTN_Nowhere", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptRunner::FindTarget(c.target), c.expected) << c.target;
    manager->Hide(screentest::P);
    Settle();
    EXPECT_EQ(ScriptRunner::FindTarget("**/BTN_Same"), menuSame) << "a hidden popup is no longer searched";
}

TEST_F(ScreenScriptTest, ScreenStepsWaitForTheScreenAndFailAfterTheirTime) {
    MakeManager(true);
    ShowAndSettle(screentest::A);
    // B is asked for half a second into the run; the wait covers it, the expectation before it does not.
    host.SetBeforeFrame({});
    ScriptRunner early = Run("expect screen Screen_Options\n");
    EXPECT_NE(early.failure().find("'Screen_Options' is not shown"), std::string::npos) << early.failure();

    // The show is delayed by 0.5 seconds, well inside the limit of 3, so the wait has to last over
    // several frames and then let the next step find the screen already there.
    manager->Invoke("ShowB", 0.5f, [this] { manager->Show(screentest::B); });
    ScriptRunner shown = Run("wait screen Screen_Options 3\nexpect screen Screen_Options\n");
    EXPECT_FALSE(shown.failed()) << shown.failure();

    // Engine time, not wall-clock time, taken around the whole run. The tolerance leaves room for
    // a deadline that is only noticed on a frame, and the failed wait must end the run without the
    // step after it.
    const double start = Time::timeAsDouble();
    ScriptRunner late = Run("wait screen Screen_SelectStory 1.5\nwait 1\n");
    EXPECT_NE(late.failure().find("line 1 (wait screen Screen_SelectStory 1.5): 'Screen_SelectStory' was not shown"),
              std::string::npos)
        << late.failure();
    EXPECT_NEAR(Time::timeAsDouble() - start, 1.5, 0.25);

    // A name that no screen has gets its own message, so a typing mistake in a script is not taken
    // for a screen that is merely not shown.
    ScriptRunner unknown = Run("expect screen Screen_Nowhere\n");
    EXPECT_NE(unknown.failure().find("there is no screen 'Screen_Nowhere'"), std::string::npos);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunThroughTheAppsQuitPath) {
    ScriptRunner r = Run("wait 1\nquit\n");
    // A run ended by its own quit step counts as finished and not as failed, and the request must
    // also have reached Application.
    EXPECT_TRUE(r.finished());
    EXPECT_FALSE(r.failed()) << r.failure();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ScriptRunnerTest, TheAppQuittingByItselfEndsWellOnlyDuringTheLastStep) {
    // Quitting during the last step leaves nothing undone and is no failure. With a step still to
    // come the run fails and names that step. Root is never created here, so if the expectation
    // had been carried out, the message would be about a missing object instead.
    struct Case {
        const char* script;
        bool fails;
    } cases[] = {{"wait 1\ntap 5,5\n", false}, {"tap 5,5\nexpect active Root\n", true}};
    for (const auto& c : cases) {
        // Driven by hand without the host, so the number of BeforeFrame calls, and with it the
        // step that is under way when AppQuit arrives, is exact.
        ScriptRunner runner(ScriptRunner::Parse(c.script), hooks);
        for (int i = 0; i < 3; ++i)
            runner.BeforeFrame();  // in the middle of the tap
        runner.AppQuit();
        EXPECT_TRUE(runner.finished()) << c.script;
        EXPECT_EQ(runner.failed(), c.fails) << c.script << runner.failure();
        if (c.fails) {
            EXPECT_NE(runner.failure().find("line 2 (expect active Root): the app quit before this step"),
                      std::string::npos)
                << runner.failure();
        }
    }
}

}  // namespace
