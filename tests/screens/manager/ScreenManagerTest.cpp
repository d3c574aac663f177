/*
 * Runs the screen manager with journalling test screens through showing, hiding, going back and
 * blocking input. Show and Hide answer at once whether the request was accepted, but creation,
 * transitions and destruction spread over later frames. So the tests check some things straight
 * after the call and the rest after Settle has let the work finish. The journal records the hooks
 * a screen receives and gives their number and order; tests clear it to leave out what the
 * preparation caused. The history is checked alongside, because it changes at other moments than
 * the screens on the layers.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "screens/support/ScreenTestKit.h"

using namespace screentest;

namespace {

// Every test runs once per kind of transition: none, a timed stand-in, and the real transition animator.
using ScreenManagerTest = TransitionFixture;

// Makes a separate run of the tests above this fixture for each kind, with the kind in the run's
// name. Expectations that differ between kinds go through transitions(), ShowHook() and
// HideHook().
INSTANTIATE_TEST_SUITE_P(Transitions, ScreenManagerTest, kTransitionKinds, TransitionName);

TEST_P(ScreenManagerTest, LayersAreBuiltUnderTheManager) {
    engine::GameObject* root = manager->RootLayers();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Layers");
    EXPECT_EQ(root->transform()->parent(), manager->transform());
    // An ASSERT, because the loop below reads six children by index.
    ASSERT_EQ(root->transform()->childCount(), 6);
    const char* names[] = {"0 - Back", "1 - Main", "2 - Loading", "3 - Popup", "4 - Overlay", "5 - Top"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(root->transform()->GetChild(i)->gameObject()->name, names[i]);
    ASSERT_NE(manager->FindLayer(EScreenLayers::Popup), nullptr);
    EXPECT_TRUE(manager->FindLayer(EScreenLayers::Popup)->LayerData().m_BlockInput);
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Popup)->LayerId(), EScreenLayers::Popup);
}

TEST_P(ScreenManagerTest, FirstShowCreatesInitialisesAndShowsOverThreeFrames) {
    // Accepted at once, but the screen passes through stages: placed on its layer now, initialised
    // and findable after one frame, shown and entered in the history after the second. Code that
    // asks HaveScreen right after Show gets false.
    ASSERT_TRUE(manager->Show(A, EScreenHistory::ClearAndRegister, false));
    // Created and placed at once, not yet initialised nor recorded.
    TestScreen* a = Top(EScreenLayers::Main);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent()->gameObject()->name, "1 - Main");
    EXPECT_EQ(a->gameObject()->name, "SCREEN_A(Clone)");
    EXPECT_EQ(Count("SCREEN_A.OnBeforeActivate"), 1);
    EXPECT_EQ(Count("SCREEN_A.OnInit"), 0);
    EXPECT_FALSE(manager->HaveScreen(A));

    Frame();  // initialised, recorded, show queued
    EXPECT_EQ(Count("SCREEN_A.OnInit"), 1);
    EXPECT_TRUE(manager->HaveScreen(A));
    EXPECT_EQ(Count("SCREEN_A." + ShowHook()), 0);
    // The history is written when the show runs, not when it is asked for, so a screen that is
    // already initialised can still be missing from it.
    EXPECT_TRUE(manager->History().IsEmpty());

    Frame();  // the queue reaches the show
    EXPECT_EQ(Count("SCREEN_A." + ShowHook()), 1);
    auto history = manager->History().HistoryList();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].mScreenId, A);
    // Without a transition the show is over in the same frame. With one it is still running here
    // and ends during Settle.
    EXPECT_EQ(manager->InTransition(), transitions());
    Settle();
    EXPECT_FALSE(manager->InTransition());
    // OnActivate comes at the end of a transition, so a screen shown without one does not get it.
    EXPECT_EQ(Count("SCREEN_A.OnActivate"), transitions() ? 1 : 0);
}

TEST_P(ScreenManagerTest, ASecondScreenOnASingleScreenLayerWaitsForTheFirstToLeave) {
    ShowAndSettle(A);
    TestScreen* a = Screen(A);
    Journal().clear();
    ASSERT_TRUE(manager->Show(B));
    // The hide of A was accepted at once: A is out of the list and no longer interactable.
    EXPECT_FALSE(manager->HaveScreen(A));
    EXPECT_FALSE(a->IsInteractable());
    EXPECT_EQ(Count("SCREEN_A.OnBeforeDeactivate"), 1);
    Settle();
    // The last hook of a hide depends on the kind: OnAfterHide when a transition runs, OnHide when
    // there is none. Comparing its place in the journal with B's show hook proves that the two did
    // not overlap.
    const int aHidden = IndexOf(transitions() ? "SCREEN_A.OnAfterHide" : "SCREEN_A.OnHide");
    const int bShown = IndexOf("SCREEN_B." + ShowHook());
    // A hook that is not in the journal would make the comparison below meaningless, so both must
    // be found first.
    ASSERT_GE(aHidden, 0);
    ASSERT_GE(bShown, 0);
    EXPECT_LT(aHidden, bShown);
    EXPECT_TRUE(manager->HaveScreen(B));
    // A was destroyed after it became invisible.
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Main)->ScreenCount(), 1);
    EXPECT_EQ(Top(EScreenLayers::Main), Screen(B));
}

TEST_P(ScreenManagerTest, AScreenAlreadyShownOnAMultiScreenLayerIsNotCreatedAgain) {
    ShowAndSettle(P);
    TestScreen* p = Screen(P);
    // The popup layer holds several screens at a time. Asking for one that is already there
    // succeeds and leaves the instance as it is, unlike the main layer, where the same request
    // replaces it.
    ASSERT_TRUE(manager->Show(P));
    Settle();
    EXPECT_EQ(Count("POPUP_P.OnInit"), 1);
    EXPECT_EQ(Screen(P), p);
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Popup)->ScreenCount(), 1);
}

TEST_P(ScreenManagerTest, ShowingTheTopScreenOfASingleScreenLayerMakesAFreshInstance) {
    ShowAndSettle(A);
    // A Ref turns false when its object is destroyed, so the old instance can be asked about after
    // it is gone. A plain pointer would be left dangling.
    engine::Ref<TestScreen> first = Screen(A);
    ASSERT_TRUE(manager->Show(A));
    // The old A has left the list and the new one is not initialised yet, so for a moment no A can
    // be found.
    EXPECT_FALSE(manager->HaveScreen(A));
    Settle();
    ASSERT_TRUE(manager->HaveScreen(A));
    EXPECT_NE(Screen(A), first.get());
    EXPECT_FALSE(first);  // the old instance is gone
    EXPECT_EQ(Count("SCREEN_A.OnInit"), 2);
}

TEST_P(ScreenManagerTest, ABlockingPopupLayerMakesEverythingBelowNonInteractable) {
    ShowAndSettle(K);
    // K lies on another layer than A, so both can be used together until a popup comes.
    ShowAndSettle(A);
    EXPECT_TRUE(Screen(A)->IsInteractable());
    EXPECT_TRUE(Screen(K)->IsInteractable());
    ShowAndSettle(P);
    EXPECT_TRUE(Screen(P)->IsInteractable());
    EXPECT_FALSE(Screen(A)->IsInteractable());
    EXPECT_FALSE(Screen(K)->IsInteractable());
    // A screen placed under the blocking popup starts non-interactable.
    Journal().clear();
    // B replaces A under the open popup. It must be told that it is not interactable before
    // OnBeforeActivate, so that it does not come up usable for a moment.
    ASSERT_TRUE(manager->Show(B));
    Settle();
    EXPECT_FALSE(Screen(B)->IsInteractable());
    EXPECT_LT(IndexOf("SCREEN_B.Interactable(false)"), IndexOf("SCREEN_B.OnBeforeActivate"));
    // The popup leaves: once it is invisible the screens below can be used again.
    ASSERT_TRUE(manager->Hide(P));
    Settle();
    EXPECT_FALSE(manager->HaveScreen(P));
    EXPECT_TRUE(Screen(B)->IsInteractable());
    EXPECT_TRUE(Screen(K)->IsInteractable());
}

TEST_P(ScreenManagerTest, WithTwoPopupsTheFirstToLeaveKeepsTheBlock) {
    ShowAndSettle(A);
    ShowAndSettle(P);
    ShowAndSettle(Q);
    // Q still blocks the layers below, so A becomes usable only when the last popup of the layer
    // has gone.
    ASSERT_TRUE(manager->Hide(P));
    Settle();
    EXPECT_FALSE(Screen(A)->IsInteractable());
    ASSERT_TRUE(manager->Hide(Q));
    Settle();
    EXPECT_TRUE(Screen(A)->IsInteractable());
}

TEST_P(ScreenManagerTest, TheTopLayerIsLikeAnyOther) {
    ShowAndSettle(A);
    ShowAndSettle(T);
    EXPECT_TRUE(Screen(T)->IsInteractable());
    // Being above other screens does not block them: A stays usable under T, as it does not under
    // a popup.
    EXPECT_TRUE(Screen(A)->IsInteractable());
    EXPECT_EQ(Screen(T)->transform()->parent()->gameObject()->name, "5 - Top");
    ASSERT_TRUE(manager->Hide(T));
    Settle();
    EXPECT_FALSE(manager->HaveScreen(T));
}

TEST_P(ScreenManagerTest, TheBackKeyGoesToTheTopmostScreenThatWantsIt) {
    ShowAndSettle(A);
    ShowAndSettle(P);
    Screen(A)->consumeApplicationBack = true;
    Screen(P)->consumeApplicationBack = true;
    Journal().clear();
    // The walk starts at the top and ends at the first screen that consumes the key, so A is not
    // asked although it would take it.
    PressBackKey();
    EXPECT_EQ(Count("POPUP_P.OnApplicationBack"), 1);
    EXPECT_EQ(Count("SCREEN_A.OnApplicationBack"), 0);
    // The walk never hides or shows anything.
    EXPECT_TRUE(manager->HaveScreen(P));

    // P now lets the key pass. It is still asked first, and then the walk goes down to A.
    Screen(P)->consumeApplicationBack = false;
    Journal().clear();
    PressBackKey();
    EXPECT_EQ(Count("POPUP_P.OnApplicationBack"), 1);
    EXPECT_EQ(Count("SCREEN_A.OnApplicationBack"), 1);
    Journal().clear();
    Frame();  // no key: nobody is asked
    EXPECT_EQ(Count("SCREEN_A.OnApplicationBack"), 0);
}

TEST_P(ScreenManagerTest, BackHidesTheTopAndShowsThePreviousWithItsParameters) {
    // A and B share a layer that holds one screen, so showing B destroys this A. Only the history
    // still has its parameter afterwards.
    ASSERT_TRUE(manager->ShowWithParameter(A, std::string("first"), EScreenHistory::Register));
    Settle();
    ASSERT_TRUE(manager->ShowWithParameter(B, 42, EScreenHistory::Register));
    Settle();
    ASSERT_EQ(manager->History().Count(), 2u);
    engine::Ref<TestScreen> b = Screen(B);
    Journal().clear();
    EXPECT_TRUE(manager->Back());
    // B's entry is gone as soon as Back returns. Showing A again adds no second entry, so the
    // count is still 1 after Settle.
    EXPECT_EQ(manager->History().Count(), 1u);
    Settle();
    EXPECT_FALSE(b);
    ASSERT_TRUE(manager->HaveScreen(A));
    TestScreen* a = Screen(A);
    // The new A learns that it was reached by going back and receives the parameter from its
    // history entry, not from the caller.
    EXPECT_TRUE(a->IsBackward());
    ASSERT_TRUE(a->lastParameter.has_value());
    EXPECT_EQ(std::any_cast<std::string>(a->lastParameter), "first");
    auto history = manager->History().HistoryList();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].mScreenId, A);
}

TEST_P(ScreenManagerTest, BackFromTheOnlyEntryHidesItAndAnswersFalse) {
    ShowAndSettle(A, EScreenHistory::ClearAndRegister);
    // False means that there was no earlier screen to return to, not that nothing happened: A is
    // hidden and its entry removed all the same.
    EXPECT_FALSE(manager->Back());
    EXPECT_TRUE(manager->History().IsEmpty());
    EXPECT_FALSE(manager->HaveScreen(A));
    Settle();
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Main)->ScreenCount(), 0);
    EXPECT_FALSE(manager->Back());  // an empty history: nothing happens
}

TEST_P(ScreenManagerTest, BackIsRefusedByAScreenThatWantsToStay) {
    ShowAndSettle(A);
    ShowAndSettle(B);
    Screen(B)->allowBack = false;
    // The refusal comes before any change, so both entries and B itself are still there.
    EXPECT_FALSE(manager->Back());
    EXPECT_EQ(manager->History().Count(), 2u);
    EXPECT_TRUE(manager->HaveScreen(B));
    // With no instance there is nobody to object, so the answer is yes.
    EXPECT_TRUE(manager->RequestBack(C));  // no such instance
}

TEST_P(ScreenManagerTest, AScreenWithoutTemplateIsAClearError) {
    try {
        manager->Show(Missing);
        FAIL() << "expected an error";
    } catch (const std::out_of_range& e) {
        // The error names the screen id, so the missing registration can be found from the message
        // alone. The layer must be left without a half-made screen.
        EXPECT_NE(std::string(e.what()).find("Screen_EULA"), std::string::npos);
    }
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Main)->ScreenCount(), 0);
}

TEST_P(ScreenManagerTest, AShowIsRefusedWhenTheCurrentScreenRefusesToHide) {
    ShowAndSettle(A);
    Screen(A)->allowHide = false;
    // On a layer for one screen, A has to agree to leave before B may come. When it refuses, Show
    // answers false, no B is left on the layer, and A stays usable.
    EXPECT_FALSE(manager->Show(B));
    Settle();
    EXPECT_FALSE(manager->HaveScreen(B));
    EXPECT_TRUE(manager->HaveScreen(A));
    EXPECT_TRUE(Screen(A)->IsInteractable());
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Main)->ScreenCount(), 1);
}

TEST_P(ScreenManagerTest, HidingAScreenThatIsNotShownIsFine) {
    // The wanted state already holds, so these calls count as success and callers need not ask
    // HaveScreen first.
    EXPECT_TRUE(manager->Hide(B));
    EXPECT_TRUE(manager->HideInstant(B));
    EXPECT_TRUE(manager->HideInstantAllScreenFromLayer(EScreenLayers::Popup));
}

TEST_P(ScreenManagerTest, InstantHidesStartAtOnceAndStopAtARefusal) {
    ShowAndSettle(P);
    ShowAndSettle(Q);
    Screen(P)->allowHide = false;
    Journal().clear();
    // Q is on top: hidden first; P refuses, which stops the walk.
    EXPECT_FALSE(manager->HideInstantAllScreenFromLayer(EScreenLayers::Popup));
    // No frame has run since the call, so the hide hook must have come during it, not from the
    // queue.
    EXPECT_EQ(Count("POPUP_Q." + HideHook()), 1);
    EXPECT_FALSE(manager->HaveScreen(Q));
    EXPECT_TRUE(manager->HaveScreen(P));
    // An instant hide does not pre-deactivate.
    EXPECT_EQ(Count("POPUP_Q.OnBeforeDeactivate"), 0);
}

TEST_P(ScreenManagerTest, TwoShowsOfOneScreenInOneFrameMakeOneInstance) {
    ASSERT_TRUE(manager->Show(P));
    // The first P is not yet initialised, so HaveScreen would still say no. The manager has to
    // recognise the waiting instance as well, or this call would make a second popup.
    ASSERT_TRUE(manager->Show(P));
    Settle();
    EXPECT_EQ(Count("POPUP_P.OnInit"), 1);
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Popup)->ScreenCount(), 1);
}

TEST_P(ScreenManagerTest, PlacingSetsTheCanvasLayerOrderAndCamera) {
    TemplateOptions o;
    o.transition = transitions();
    o.camera = true;
    o.nestedCanvas = true;
    // A screen made elsewhere, whose template carries a camera and a nested canvas.
    engine::GameObject* tpl = MakeTemplate("POPUP_Cam", o);
    ASSERT_TRUE(manager->Show(A));
    Settle();
    auto* extra = engine::Object::Instantiate(tpl);
    // Hands the manager an instance it did not create. It must be placed like one made by Show, so
    // the checks below look at its canvases and its camera too.
    manager->RegisterScreen(extra->GetComponent<TestScreen>(), EScreenLayers::Popup);
    ShowAndSettle(P);
    ui::Canvas* popupCanvas = Screen(P)->GetComponent<ui::Canvas>();
    EXPECT_EQ(popupCanvas->sortingLayerName, "Popup");
    EXPECT_FLOAT_EQ(popupCanvas->planeDistance, 200.0f);
    EXPECT_EQ(popupCanvas->worldCamera.get(), manager->Camera());
    EXPECT_EQ(Screen(A)->GetComponent<ui::Canvas>()->sortingLayerName, "Main");
    // Canvases under the popup layer are numbered in hierarchy order: the extra screen, its nested canvas, P.
    ui::Canvas* extraCanvas = extra->GetComponent<ui::Canvas>();
    ui::Canvas* nested = extra->transform()->Find("PNL_Nested")->gameObject()->GetComponent<ui::Canvas>();
    // The numbers start at 0 within the layer and count nested canvases as well: the extra screen
    // takes 0 and its nested canvas 1, so P gets 2 and is drawn above both.
    EXPECT_EQ(extraCanvas->sortingOrder, 0);
    EXPECT_EQ(nested->sortingOrder, 1);
    EXPECT_EQ(popupCanvas->sortingOrder, 2);
    // The template's own camera was removed.
    EXPECT_EQ(extra->GetComponentInChildren<graphics::Camera>(true), nullptr);
}

TEST_P(ScreenManagerTest, ATemplateWithoutCanvasFailsClearly) {
    // Takes in the log from here on, so it has to exist before Show is called.
    engine::Debug::Capture log;
    // Show accepts the request and the failure is logged as an error, unlike a missing template,
    // which throws from Show. A true answer therefore does not promise that the screen will
    // appear.
    EXPECT_TRUE(manager->Show(NoCanvas));
    Settle();
    EXPECT_FALSE(manager->HaveScreen(NoCanvas));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Screen_PrivacyPolicy"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "canvas"));
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Main)->ScreenCount(), 0);
    // The manager goes on working.
    ShowAndSettle(A);
    EXPECT_TRUE(manager->HaveScreen(A));
}

TEST_P(ScreenManagerTest, QueriesFindScreensByIdAndLayer) {
    ShowAndSettle(A);
    ShowAndSettle(P);
    ShowAndSettle(Q);
    EXPECT_EQ(manager->GetScreen<TestScreen>(P), Screen(P));
    // An id that is not shown gives null, and so does the top screen of an empty layer.
    EXPECT_EQ(manager->GetScreen<TestScreen>(C), nullptr);
    EXPECT_EQ(manager->GetTopScreenByLayer<TestScreen>(EScreenLayers::Popup), Screen(Q));
    EXPECT_EQ(manager->GetTopScreenByLayer<TestScreen>(EScreenLayers::Overlay), nullptr);
    auto popups = manager->GetAllScreenFromLayer(EScreenLayers::Popup);
    ASSERT_EQ(popups.size(), 2u);
    // The list runs from the top down, so Q, which was shown last, comes first.
    EXPECT_EQ(popups[0], Screen(Q));
    EXPECT_EQ(popups[1], Screen(P));
    EXPECT_EQ(Screen(P)->ScreenId(), P);
    EXPECT_EQ(Screen(P)->Layer(), EScreenLayers::Popup);
}

TEST_P(ScreenManagerTest, ManagerEventsFollowTheLifecycle) {
    std::vector<std::string> events;
    manager->ScreenInstantiated.AddListenerUntargeted(
        [&](BaseScreen* s) { events.push_back("made " + s->TemplateName()); });
    manager->OnScreenShow.AddListenerUntargeted([&](BaseScreen* s) { events.push_back("show " + s->TemplateName()); });
    manager->OnScreenHide.AddListenerUntargeted([&](BaseScreen* s) { events.push_back("hide " + s->TemplateName()); });
    ShowAndSettle(A);
    ASSERT_TRUE(manager->Hide(A));
    Settle();
    // The whole list is compared, so a repeated event or one in the wrong place fails the test
    // just as a missing one does.
    EXPECT_EQ(events, (std::vector<std::string>{"made SCREEN_A", "show SCREEN_A", "hide SCREEN_A"}));
}

TEST_P(ScreenManagerTest, AClosedPopupLeavesTheHistoryAndAReplacedScreenKeepsItsEntry) {
    ShowAndSettle(A);
    ShowAndSettle(P);
    ASSERT_EQ(manager->History().Count(), 2u);
    // Hiding a popup takes its entry out, so the history goes from A, P to A. Without that, a
    // later Back could bring the closed popup up again.
    ASSERT_TRUE(manager->Hide(P));
    Settle();
    auto history = manager->History().HistoryList();
    ASSERT_EQ(history.size(), 1u) << "the popup closed by itself";
    EXPECT_EQ(history[0].mScreenId, A);

    // A screen shown after the closed popup goes back past it.
    ShowAndSettle(B);
    // B has replaced A on the main layer, but A's entry stayed, so the history was A, B. Back
    // removes B and makes a new A from the entry below.
    EXPECT_TRUE(manager->Back());
    Settle();
    EXPECT_TRUE(manager->HaveScreen(A));
    EXPECT_FALSE(manager->HaveScreen(P));
    history = manager->History().HistoryList();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].mScreenId, A);

    // Back from a popup still returns to the screen under it, which keeps its entry.
    ShowAndSettle(P);
    EXPECT_TRUE(manager->Back());
    Settle();
    EXPECT_FALSE(manager->HaveScreen(P));
    history = manager->History().HistoryList();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].mScreenId, A);
}

TEST_P(ScreenManagerTest, PopHistoryUntilDropsEntriesAbove) {
    ShowAndSettle(A);
    ShowAndSettle(B);
    ShowAndSettle(P);
    ASSERT_EQ(manager->History().Count(), 3u);
    // P and B are taken off and the search stops at A, which keeps its entry: 3 entries become 1.
    manager->PopHistoryUntil(A);
    ASSERT_EQ(manager->History().Count(), 1u);
    EXPECT_EQ(manager->History().Back().mScreenId, A);
}

}  // namespace
