/*
 * Builds clips and state machines in code, runs them on a real Animator and checks what arrives:
 * events, state changes and values on UI objects. ClipBuilder describes tracks and events,
 * ControllerBuilder joins states by transitions on parameters or time, and SetController hands the
 * result to the animator. Time moves by Frame, 0.1 s each, or by Advance with an exact step. Two
 * helpers listen: one receives named clip events, the other logs the states entered and left.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipBuilder.h"
#include "platform/animation/ControllerBuilder.h"
#include "platform/animation/IAnimationEventReceiver.h"
#include "platform/animation/ScreenTransitionController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace {

using namespace animation;
using engine::Vector2;
using engine::Vector3;

// Takes the "playSFX" event by name, as a page view does.
class SoundCue : public engine::Behaviour, public IAnimationEventReceiver {
public:
    int played = 0;
    std::string lastArgument;
    // The result tells whether the event was taken. The animator warns about a name that is turned
    // down, as the first test shows.
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName != "playSFX")
            return false;
        ++played;
        lastArgument = e.stringParameter;
        return true;
    }
};

// Records the states a layer enters and leaves.
class StateLog : public StateMachineBehaviour {
public:
    // Each entry ends in a space, so the expected strings end in one as well.
    std::string log;
    bool destroyOnExit = false;
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override { log += "enter:" + info.name + " "; }
    void OnStateExit(Animator& a, const AnimatorStateInfo& info, int) override {
        log += "exit:" + info.name + " ";
        // Runs after the entry is written. Tests hold this object by shared_ptr, so the log can
        // still be read once the animator is gone.
        if (destroyOnExit)
            engine::Object::DestroyImmediate(a.gameObject());
    }
};

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The root has a RectTransform because the tests hang UI elements and UI tracks on it.
        root = engine::GameObject::CreateWith<ui::RectTransform>("SCREEN_Test");
        animator = root->AddComponent<Animator>();
    }
    engine::GameObject* root = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, AnimationEventsCallTheNamedMethodOncePerPass) {
    auto* cue = root->AddComponent<SoundCue>();
    auto clip = ClipBuilder("Cam_AllPanel", 1.0f)
                    .Event(0.0f, "playSFX", "first")
                    .Event(0.45f, "playSFX", "second")
                    .Event(0.95f, "playSFX", "third")
                    .Build();
    ControllerBuilder b("Page");
    b.State("Cam_AllPanel", clip);
    animator->SetController(b.Build());
    Frame();  // 0 .. 0.1: the event at the start fires
    EXPECT_EQ(cue->played, 1);
    // Four more frames pass 0.45 but stop short of 0.95, so exactly one more event fires.
    Frame(4);  // .. 0.5
    EXPECT_EQ(cue->played, 2);
    EXPECT_EQ(cue->lastArgument, "second");

    // A disabled animator holds still and sends nothing.
    animator->SetEnabled(false);
    Frame(10);
    EXPECT_EQ(cue->played, 2);
    animator->SetEnabled(true);
    // The clip goes on from 0.5, as the disabled frames did not count. Ten frames run well past
    // its end, yet only the event at 0.95 is left to fire.
    Frame(10);
    EXPECT_EQ(cue->played, 3) << "a clip played once sends its events once";

    // An event nobody handles is reported, not fatal.
    auto orphan = ClipBuilder("Other", 0.5f).Event(0.2f, "noSuchMethod").Build();
    ControllerBuilder b2("Other");
    b2.State("Other", orphan);
    // A new controller starts its first state from the beginning, so three frames reach the event
    // at 0.2.
    animator->SetController(b2.Build());
    engine::Debug::Capture log;
    Frame(3);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "noSuchMethod")) << log.Text();
}

TEST_F(AnimatorTest, LoopingClipsRepeatTheirEvents) {
    auto* cue = root->AddComponent<SoundCue>();
    ControllerBuilder b("Loop");
    b.State("Idle", ClipBuilder("Idle", 0.4f).Loop().Event(0.2f, "playSFX").Build());
    animator->SetController(b.Build());
    animator->Advance(1.05f);  // one long step crosses 0.2, 0.6 and 1.0
    EXPECT_EQ(cue->played, 3);
    // Normalized time keeps counting through the loops: 1.05 / 0.4 = 2.625, two full passes and
    // 0.625 of the third.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.625f, 1e-4f);
}

TEST_F(AnimatorTest, ScreenTransitionReportsTheEndOfEachAnimationOnStateExit) {
    auto* group = root->AddComponent<ui::CanvasGroup>();
    // The controller gets these by shared_ptr, so the test can read them while the animator writes
    // to them.
    auto inLog = std::make_shared<StateLog>();
    auto outLog = std::make_shared<StateLog>();
    animator->SetController(ScreenTransitionController::Create(inLog, outLog));
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    EXPECT_FLOAT_EQ(group->alpha, 0);

    animator->SetTrigger("in");
    // This frame enters the state; the next one moves the values, which is why alpha and scale are
    // checked only after it.
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("In"));
    Frame();
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
    EXPECT_LT(root->transform()->localScale().x, 1);
    EXPECT_EQ(inLog->log, "enter:In ");
    Frame(3);
    EXPECT_EQ(inLog->log, "enter:In exit:In ") << "told once, when the in-animation has ended";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Shown"));
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 1);

    animator->SetTrigger("out");
    // The out-animation leads back to Hidden by itself, without another trigger.
    Frame(4);
    EXPECT_EQ(outLog->log, "enter:Out exit:Out ");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(AnimatorTest, TransitionsFollowParametersAndConsumeTriggers) {
    ControllerBuilder b("Drawer");
    b.Int("DrawerState").Bool("Selected").Float("Speed").Trigger("next");
    b.State("Closed").State("Stickers").State("Text").State("Fast").State("Next");
    b.Transition("Closed", "Stickers").Equals("DrawerState", 1);
    // Both conditions must hold: with DrawerState at 5 the machine stays in Stickers until
    // Selected is set too.
    b.Transition("Stickers", "Text").Equals("DrawerState", 5).If("Selected");
    // Can be taken from whichever state is current as soon as Speed is above 2.
    b.AnyState("Fast").Greater("Speed", 2);
    b.Transition("Fast", "Next").If("next");
    animator->SetController(b.Build());

    // One step of the walk: the parameter to change, and the state expected one frame later. The
    // empty first step changes nothing and checks the starting state.
    struct Step {
        const char* set;
        const char* expected;
    };
    const Step steps[] = {{"", "Closed"},
                          {"DrawerState=1", "Stickers"},
                          {"DrawerState=5", "Stickers"},
                          {"Selected", "Text"},
                          {"Speed", "Fast"},
                          {"next", "Next"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        std::string set = s.set;
        if (set == "DrawerState=1")
            animator->SetInteger("DrawerState", 1);
        if (set == "DrawerState=5")
            animator->SetInteger("DrawerState", 5);
        if (set == "Selected")
            animator->SetBool("Selected", true);
        if (set == "Speed")
            animator->SetFloat("Speed", 3);
        if (set == "next") {
            // Speed has to drop first; at 3 the any-state condition would still hold and compete
            // with the move to Next.
            animator->SetFloat("Speed", 0);
            animator->SetTrigger("next");
        }
        Frame();
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(s.expected))
            << "in " << animator->GetCurrentAnimatorStateInfo(0).name;
    }
    // A trigger reads as a bool here: true while it waits, false once a transition has used it.
    EXPECT_FALSE(animator->GetBool("next")) << "the trigger was used up";

    engine::Debug::Capture log;
    animator->SetBool("nope", true);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'nope' does not exist"));
}

TEST_F(AnimatorTest, TracksDriveChildrenByPathAndCopiesDriveTheirOwnChildren) {
    // Tracks name their target by its path below the animator's object, so these names and this
    // nesting must match the clip.
    auto* icon = engine::GameObject::CreateWith<ui::RectTransform>("PNL_Scale", root->transform());
    auto* img =
        engine::GameObject::CreateWith<ui::RectTransform>("IMG_Ico", icon->transform())->AddComponent<ui::Image>();
    auto* badge = engine::GameObject::CreateWith<ui::RectTransform>("IMG_Badge", root->transform());
    auto clip = ClipBuilder("Pop", 1.0f)
                    .AnchoredPosition("PNL_Scale", {{0, {0, 0}}, {1, {100, -50}}})
                    .Rotation("PNL_Scale", {{0, 0}, {1, 90}})
                    .Color("PNL_Scale/IMG_Ico", {{0, engine::Color::white()}, {1, engine::Color(1, 0, 0, 0)}})
                    .Active("IMG_Badge", {{0, false}, {0.5f, true}})
                    .Size("PNL_Scale", {{0, {10, 10}}, {1, {30, 50}}})
                    .Build();
    ControllerBuilder b("Pop");
    b.State("Idle").State("Pop", clip);
    animator->SetController(b.Build());
    // Starts a quarter of the way in and applies that pose at once: the badge is off before time
    // has advanced.
    animator->Play("Pop", 0, 0.25f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Pop"));
    EXPECT_FALSE(badge->activeSelf());
    animator->Advance(0.5f);
    auto* rt = static_cast<ui::RectTransform*>(icon->transform());
    // The clip stands at 0.25 + 0.5 = 0.75, so each value is three quarters of the way: x = 75,
    // angle = 0.75 * 90 = 67.5, width = 10 + 0.75 * 20 = 25, green = 1 - 0.75.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, -37.5f));
    EXPECT_FLOAT_EQ(rt->localRotation(), 67.5f);
    EXPECT_EQ(rt->sizeDelta(), Vector2(25, 40));
    EXPECT_FLOAT_EQ(img->color().g, 0.25f);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);

    // A copy animates its own children, not the original's.
    auto* copy = engine::Object::Instantiate(root);
    auto* copyAnimator = copy->GetComponent<Animator>();
    copyAnimator->Play("Pop", 0, 1.0f);
    // A step of zero applies the pose at the end of the clip without moving time.
    copyAnimator->Advance(0);
    EXPECT_EQ(static_cast<ui::RectTransform*>(copy->transform()->Find("PNL_Scale"))->anchoredPosition(),
              Vector2(100, -50));
    // The original keeps its pose from before, so the copy has not written to the children it was
    // made from.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, -37.5f));

    // Speed scales time; unknown states are reported.
    animator->Play("Pop", 0, 0);
    animator->speed = 2;
    // One frame of 0.1 s at double speed covers 0.2 s of the one-second clip.
    Frame();
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    engine::Debug::Capture log;
    animator->Play("Missing");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'Missing' not found"));
}

TEST_F(AnimatorTest, LayersRunTheirOwnStateMachines) {
    ControllerBuilder b("Face");
    b.Trigger("next");
    b.State("Idle").State("Talk");
    b.Transition("Idle", "Talk").If("next");
    // From here on, states and transitions go to the new layer; what was added before belongs to
    // the first.
    b.Layer("Blink").State("Open").State("Closed");
    b.Transition("Open", "Closed").ExitTime(0.5f);
    animator->SetController(b.Build());
    EXPECT_EQ(animator->layerCount(), 2);
    Frame(5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // A name matches alone or with its layer in front. The first layer is called "Base Layer", so
    // that prefix must fail for a state of the second.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Blink.Closed"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Base Layer.Closed"));
    animator->Play("Open");  // found in the second layer only
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Open"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetTrigger("next");
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Talk"));
}

TEST_F(AnimatorTest, ABehaviourMayDestroyTheAnimatorOnExit) {
    auto logger = std::make_shared<StateLog>();
    logger->destroyOnExit = true;
    ControllerBuilder b("Once");
    b.State("Play", ClipBuilder("Play", 0.2f).Build()).State("Done");
    b.Behaviour("Play", logger);
    b.Transition("Play", "Done").ExitTime(1);
    animator->SetController(b.Build());
    // A reference that notices when its object is destroyed; a plain pointer could not be tested
    // afterwards.
    engine::Ref<engine::GameObject> ref(root);
    // The clip ends after 0.2 s and the exit callback destroys the animator in the middle of its
    // own update. The frames after that must run without it.
    Frame(4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(logger->log, "enter:Play exit:Play ");
}

TEST_F(AnimatorTest, BuildersRejectWhatCannotWork) {
    ControllerBuilder b("Broken");
    b.State("A");
    // States have to exist before a transition names them, so this fails at once. Parameters are
    // checked later, in Build.
    EXPECT_THROW(b.Transition("A", "B"), std::invalid_argument);
    b.Transition("A", "A").If("missing");
    // Written out instead of EXPECT_THROW because the message must name the missing parameter.
    try {
        b.Build();
        FAIL() << "an unknown parameter must be rejected";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'missing'"), std::string::npos) << e.what();
    }
    // The event lies at 0.8 s, behind the end of a 0.5 s clip, and could never fire.
    EXPECT_THROW(ClipBuilder("Short", 0.5f).Event(0.8f, "late").Build(), std::invalid_argument);
    // A controller without a single state has nothing to start in.
    EXPECT_THROW(ControllerBuilder("Empty").Build(), std::invalid_argument);
}

}  // namespace
