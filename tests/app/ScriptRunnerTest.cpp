#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records the touches it sees, frame by frame.
class TouchLog : public Behaviour {
public:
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
        host.SetBeforeFrame([&runner] { runner.BeforeFrame(); });
        host.RunUntil([&runner] { return runner.finished(); }, frames);
        host.SetBeforeFrame({});
        return runner;
    }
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

TEST_F(ScriptRunnerTest, TapPressesAndReleasesOnTheTargetAfterTheWait) {
    std::vector<std::pair<int, TouchPhase>> log;
    GameObject* root = GameObject::Create("Root");
    GameObject::Create("Button", root->transform());
    root->AddComponent<TouchLog>()->log = &log;

    ScriptRunner r = Run("wait 2\ntap Root/Button\nexpect active Root/Button\n");
    ASSERT_FALSE(r.failed()) << r.failure();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::make_pair(3, TouchPhase::Began));
    EXPECT_EQ(log[1], std::make_pair(4, TouchPhase::Ended));
}

TEST_F(ScriptRunnerTest, FailedExpectationsNameTheLine) {
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    hidden->SetActive(false);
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
    EXPECT_FALSE(Run("expect inactive Root/Hidden\nexpect missing Root/Gone\nwait 0.5s\n").failed());
}

}  // namespace
