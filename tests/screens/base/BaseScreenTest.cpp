/*
 * Runs test screens through a real screen manager and checks what a screen goes through from its
 * creation to its removal. Most tests build the manager with or without transitions, request a
 * show or hide, let frames pass, and compare the journal of hook calls or the state of the screen.
 * Requests are only carried out as frames run, so the number of frames between a request and a
 * check matters. Others follow the back button, the signals, and the navigation events that
 * tracking writes to its queue file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/analytics/AnalyticsConfig.h"
#include "platform/engine/Files.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "screens/AutoScreenDeactivate.h"
#include "screens/support/ScreenTestKit.h"
#include "support/QueueFile.h"

using namespace screentest;

namespace {

// Adds helpers to the shared screen fixture for reading one screen's hooks and the navigation
// events. The variables named in the analytics configuration are removed from the environment
// first, so that settings of the machine do not change the tracking tests.
class BaseScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* n : analytics::AnalyticsConfig::kEnvironment) {
            ::unsetenv(n);
        }
    }
    // The hooks of one screen, in order.
    static std::vector<std::string> HooksOf(const std::string& screen) {
        std::vector<std::string> out;
        for (const auto& line : Journal()) {
            // The prefix includes the dot and must stand at the very start of the line. For
            // SCREEN_A, "SCREEN_A.OnInit" becomes "OnInit", and lines of other screens are
            // skipped.
            if (line.rfind(screen + ".", 0) == 0)
                out.push_back(line.substr(screen.size() + 1));
        }
        return out;
    }
    // An app root without its start-up task, for the navigation bookkeeping.
    QuillmoorComicMakerApp* MakeAppRoot() {
        engine::GameObject* go = engine::GameObject::Create("QuillmoorComicMakerApp");
        // The object is inactive while the component is added, so that m_RunStartup can be
        // switched off before activation brings the component to life. With the object active from
        // the start, the flag would come too late.
        go->SetActive(false);
        auto* app = go->AddComponent<QuillmoorComicMakerApp>();
        app->m_RunStartup = false;
        go->SetActive(true);
        return app;
    }
    // Reads the events back from the tracker's queue file and keeps the properties of the
    // navigation events, in the order they were queued. Other events in the file are ignored.
    std::vector<nlohmann::json> NavigationEvents() {
        std::vector<nlohmann::json> out;
        for (auto& j : ReadQueueFile(KorvelTracking::TD().queueFile())) {
            if (j["properties"]["event_name"] == "navigation")
                out.push_back(j["properties"]);
        }
        return out;
    }
};

TEST_F(BaseScreenTest, HooksRunInTheirOrderWithATransition) {
    MakeManager(true);
    ShowAndSettle(A);
    ASSERT_TRUE(manager->Hide(A));
    Settle();
    EXPECT_EQ(
        HooksOf("SCREEN_A"),
        (std::vector<std::string>{"OnBeforeActivate", "OnInit", "OnBeforeShow", "trigger:in", "OnAfterShow",
                                  "OnActivate", "OnValidateBeforeHide", "Interactable(false)", "OnBeforeDeactivate",
                                  "OnBeforeHide", "trigger:out", "OnAfterHide", "OnDeactivate"}));
}

// Without a transition the single hook OnShow stands in for OnBeforeShow, the trigger, OnAfterShow
// and OnActivate. OnHide likewise replaces the four steps from OnBeforeHide to OnDeactivate. The
// hooks before them are the same in both modes.
TEST_F(BaseScreenTest, HooksRunInTheirOrderWithoutATransition) {
    MakeManager(false);
    ShowAndSettle(A);
    ASSERT_TRUE(manager->Hide(A));
    Settle();
    EXPECT_EQ(HooksOf("SCREEN_A"),
              (std::vector<std::string>{"OnBeforeActivate", "OnInit", "OnShow", "OnValidateBeforeHide",
                                        "Interactable(false)", "OnBeforeDeactivate", "OnHide"}));
}

TEST_F(BaseScreenTest, TheStandardAnimatorFadesTheScreenInAndOut) {
    MakeManager(TransitionKind::Animator);
    ASSERT_TRUE(manager->Show(A));
    Frame(2);  // the show starts: the screen is transparent and fading in
    TestScreen* a = Screen(A);
    ASSERT_TRUE(a->CanUseTransition());
    EXPECT_TRUE(a->IsTransitionning());
    Frame();
    // Sampled one frame into the fade, so the value must lie strictly between the two ends. A
    // screen that jumped straight to its final state would fail here.
    const float during = a->CanvasGroup()->alpha;
    EXPECT_GT(during, 0.0f);
    EXPECT_LT(during, 1.0f);
    Settle();
    EXPECT_FALSE(a->IsTransitionning());
    EXPECT_FLOAT_EQ(a->CanvasGroup()->alpha, 1.0f);
    EXPECT_EQ(HooksOf("SCREEN_A"),
              (std::vector<std::string>{"OnBeforeActivate", "OnInit", "OnBeforeShow", "OnAfterShow", "OnActivate"}));
    // The reference turns false once the screen is destroyed, which the raw pointer cannot show.
    // After the second Settle the pointer must no longer be used, so the last checks read the
    // journal.
    engine::Ref<TestScreen> ref = a;
    ASSERT_TRUE(manager->Hide(A));
    Frame(2);
    EXPECT_TRUE(a->IsTransitionning());
    EXPECT_LT(a->CanvasGroup()->alpha, 1.0f);
    Settle();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Count("SCREEN_A.OnAfterHide"), 1);
    EXPECT_EQ(Count("SCREEN_A.OnDeactivate"), 1);
}

TEST_F(BaseScreenTest, AnAnimatorWithoutControllerSetsNoTrigger) {
    engine::Resources::RegisterTemplate("POPUP_Stuck", [] {
        engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>("root");
        root->AddComponent<ui::Canvas>();
        root->AddComponent<TestScreen>();
        auto* t = root->AddComponent<AnimatedScreenTransition>();
        // The animator is given no controller, so no fade can run and the transition started by
        // the show has nothing that would finish it.
        t->m_Animator = root->AddComponent<animation::Animator>();
        return root;
    });
    MakeManager(false);
    std::vector<std::pair<EScreen, ScreenData>> entries;
    // Configure receives an entry for each screen in the enumeration, so the present entries are
    // copied and only P is exchanged. This must come after MakeManager, which supplies the map
    // that is read here.
    for (EScreen id : engine::Enum<EScreen>::Values()) {
        entries.emplace_back(
            id, id == P ? ScreenData{engine::Resources::Load<engine::GameObject>("POPUP_Stuck"), EScreenLayers::Popup}
                        : manager->m_ScreenMap[id]);
    }
    manager->m_ScreenMap.Configure(entries);
    ASSERT_TRUE(manager->Show(P));
    ASSERT_TRUE(manager->Show(Q));
    Frame(30);
    EXPECT_TRUE(Screen(P)->IsTransitionning());
    EXPECT_EQ(Count("POPUP_Q.OnShow"), 0);  // held behind the transition that never ends
}

TEST_F(BaseScreenTest, SignalsReportVisibilityAndActivation) {
    MakeManager(true);
    ASSERT_TRUE(manager->Show(A));
    // One frame creates the screen but does not start its show yet. The listeners have to be
    // attached in this gap; a frame later the first signals could already be lost.
    Frame();
    std::vector<std::string> signals;
    TestScreen* a = Screen(A);
    a->VisibleStateChanged.AddListenerUntargeted([&](bool v) { signals.push_back(v ? "visible" : "invisible"); });
    a->ActivatedStateChanged.AddListenerUntargeted([&](bool v) { signals.push_back(v ? "active" : "inactive"); });
    Settle();
    EXPECT_FALSE(a->IsTransitionning());
    ASSERT_TRUE(manager->Hide(A));
    Frame();
    EXPECT_TRUE(a->IsTransitionning());
    Settle();
    // Visibility changes first in both directions: the screen is visible before it becomes active,
    // and invisible before it is reported inactive.
    EXPECT_EQ(signals, (std::vector<std::string>{"visible", "active", "invisible", "inactive"}));
}

TEST_F(BaseScreenTest, WithoutATransitionTheScreenIsVisibleInTheFrameItsShowStarts) {
    MakeManager(false);
    ASSERT_TRUE(manager->Show(A));
    Frame();
    bool visible = false;
    Screen(A)->VisibleStateChanged.AddListenerUntargeted([&](bool v) { visible = v; });
    int shownFrame = -1;
    // The frame number is noted when the signal fires and compared after a single further frame.
    // The start value of -1 makes the check fail if the signal never comes.
    manager->OnScreenShow.AddListenerUntargeted([&](BaseScreen*) { shownFrame = engine::Time::frameCount(); });
    Frame();
    EXPECT_TRUE(visible);
    EXPECT_EQ(shownFrame, engine::Time::frameCount());
    EXPECT_FALSE(Screen(A)->CanUseTransition());
}

TEST_F(BaseScreenTest, SettingTheSameInteractableStateAgainIsSilent) {
    MakeManager(false);
    ShowAndSettle(A);
    Journal().clear();
    // A settled screen is already interactable, so this call changes nothing and must leave no
    // line in the journal. Of the two calls with false below, only the first is a change.
    Screen(A)->SetInteractable(true);
    EXPECT_EQ(Count("SCREEN_A.Interactable(true)"), 0);
    Screen(A)->SetInteractable(false);
    Screen(A)->SetInteractable(false);
    EXPECT_EQ(Count("SCREEN_A.Interactable(false)"), 1);
    EXPECT_FALSE(Screen(A)->IsInteractable());
}

TEST_F(BaseScreenTest, AScreenThatRefusesToHideStaysAsItWas) {
    MakeManager(true);
    ShowAndSettle(P);
    Screen(P)->allowHide = false;
    // The refusal is known at once from the return value. The screen is asked before anything is
    // switched off, so it stays interactable and OnBeforeDeactivate is not reached.
    EXPECT_FALSE(manager->Hide(P));
    Settle();
    ASSERT_TRUE(manager->HaveScreen(P));
    EXPECT_TRUE(Screen(P)->IsInteractable());
    EXPECT_EQ(Count("POPUP_P.OnBeforeDeactivate"), 0);
}

TEST_F(BaseScreenTest, TheBackButtonStepsBackUntilTheHideIsAccepted) {
    ui::Button* button = nullptr;
    engine::Resources::RegisterTemplate("SCREEN_WithBack", [&button] {
        engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>("root");
        root->AddComponent<ui::Canvas>();
        auto* s = root->AddComponent<TestScreen>();
        engine::GameObject* btn = engine::GameObject::CreateWith<ui::RectTransform>("BTN_Back", root->transform());
        s->m_BackBtn = btn->AddComponent<ui::Button>();
        return root;
    });
    MakeManager(false);
    // B uses the template with a back button.
    ScreenData withBack{engine::Resources::Load<engine::GameObject>("SCREEN_WithBack"), EScreenLayers::Main};
    ScreenMap map = manager->m_ScreenMap;
    std::vector<std::pair<EScreen, ScreenData>> entries;
    // Only B gets the new template. The button must already be set in m_BackBtn on the template,
    // so that the instance made from it has a button to listen to.
    for (EScreen id : engine::Enum<EScreen>::Values())
        entries.emplace_back(id, id == B ? withBack : map[id]);
    manager->m_ScreenMap.Configure(entries);

    ShowAndSettle(A);
    ShowAndSettle(B);
    TestScreen* b = Screen(B);
    // The raw pointer is used again after the hide has been accepted, which works because no frame
    // has run in between and the instance still exists.
    ui::Button* back = b->m_BackBtn.get();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->onClick.listenerCount(), 1u);
    back->onClick.Invoke();  // the click: one step back
    EXPECT_FALSE(manager->HaveScreen(B));
    EXPECT_EQ(back->onClick.listenerCount(), 0u);  // unwired when the hide was accepted
    back->onClick.Invoke();                        // a second click does nothing
    Settle();
    EXPECT_TRUE(manager->HaveScreen(A));
    // A was initialised once for its first show and a second time on the way back, so stepping
    // back builds a new instance. The history then holds A alone.
    EXPECT_EQ(Count("SCREEN_A.OnInit"), 2);
    EXPECT_EQ(manager->History().Count(), 1u);
}

TEST_F(BaseScreenTest, ATransitionWithoutControllerNeverEndsAndHoldsTheQueue) {
    MakeManager(true);
    ASSERT_TRUE(manager->Show(P));
    Frame();
    // The controller is taken away on the living instance, after it was created and before its
    // show starts in the next frame. Q stays queued for all 30 frames that follow.
    Screen(P)->GetComponent<TestTransition>()->hasController = false;
    ASSERT_TRUE(manager->Show(Q));
    Frame(30);
    EXPECT_TRUE(Screen(P)->IsTransitionning());
    EXPECT_TRUE(manager->InTransition());
    EXPECT_EQ(Count("POPUP_Q.OnBeforeShow"), 0);
}

// Follows three shows, A, then the popup Q, then B, and reads the resulting events from the queue
// file. Both the app root and the manager are needed: the manager shows the screens, and the app
// root remembers the last place and its time.
TEST_F(BaseScreenTest, NavigationIsReportedWithWhereTheUserCameFrom) {
    QuillmoorComicMakerApp* app = MakeAppRoot();
    MakeManager(false);
    Frame(4);  // 0.4 s pass before the first screen
    ShowAndSettle(A);
    ASSERT_TRUE(manager->Show(Q));  // a popup marked isPopup
    Settle();
    ASSERT_TRUE(manager->Show(B));
    Settle();
    auto events = NavigationEvents();
    ASSERT_EQ(events.size(), 3u);
    std::vector<std::string> keys;
    for (auto it = events[0].begin(); it != events[0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(events[0]["location_from"], "");
    EXPECT_EQ(events[0]["location_to"], "SCREEN_A");
    // A frame lasts 0.1 s: four frames before the request and one that creates the screen give 0.5
    // s.
    EXPECT_NEAR(events[0]["time_spent"].get<double>(), 0.5, 1e-4);
    EXPECT_EQ(events[1]["location_from"], "SCREEN_A");
    EXPECT_EQ(events[1]["location_to"], "POPUP_Q");
    // The popup did not become the place the user came from.
    EXPECT_EQ(events[2]["location_from"], "SCREEN_A");
    EXPECT_EQ(events[2]["location_to"], "SCREEN_B");
    EXPECT_EQ(app->previousScreen, "SCREEN_B");
    EXPECT_GT(app->previousScreenTime, 0.5f);
    for (const auto& e : events)
        EXPECT_EQ(e.size(), 4u);
}

TEST_F(BaseScreenTest, AnUntrackedScreenReportsNothing) {
    QuillmoorComicMakerApp* app = MakeAppRoot();
    MakeManager(false);
    ShowAndSettle(A);
    // A is shown while tracking is on, which sets a starting point: its event is in the file and
    // it is the remembered screen. Showing P must leave the number of events, the remembered
    // screen and its time untouched.
    const size_t count = NavigationEvents().size();
    const float before = app->previousScreenTime;
    // Tracking is switched off on the new instance before its initialisation.
    manager->ScreenInstantiated.AddListenerUntargeted([](BaseScreen* s) { s->track = false; });
    ShowAndSettle(P);
    EXPECT_EQ(NavigationEvents().size(), count);
    EXPECT_EQ(app->previousScreen, "SCREEN_A");
    EXPECT_EQ(app->previousScreenTime, before);
}

TEST_F(BaseScreenTest, AutoScreenDeactivateClearsScreensLeftInTheScene) {
    TemplateOptions o;
    engine::GameObject* tpl = MakeTemplate("SCREEN_Left", o);
    // The two copies are made directly, without a manager, like screens left behind in a scene
    // while editing. Two are used so that removing just the first one found would not pass.
    engine::Object::Instantiate(tpl);
    engine::Object::Instantiate(tpl);
    ASSERT_NE(engine::GameObject::FindObjectOfType<BaseScreen>(), nullptr);
    engine::GameObject::Create("Cleaner")->AddComponent<AutoScreenDeactivate>();
    // No frame runs after the component is added, so the screens must be gone from the search as
    // soon as it is in place.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<BaseScreen>(), nullptr);
}

TEST_F(BaseScreenTest, TemplateNamesDropTheCloneSuffix) {
    MakeManager(false);
    ShowAndSettle(A);
    // Instantiating adds "(Clone)" to the object's name. TemplateName gives the name without it,
    // the form in which navigation events report a screen.
    EXPECT_EQ(Screen(A)->gameObject()->name, "SCREEN_A(Clone)");
    EXPECT_EQ(Screen(A)->TemplateName(), "SCREEN_A");
}

}  // namespace
