/*
 * Tests the queue through which the screen manager starts shows and hides. A request becomes a
 * command, a command waits until its screens exist, and the next one starts only after the running
 * one has ended. Screen groups collect several shows into one command, which runs after the hides
 * of the group. The tests write down the frame of each journal line and compare frames and
 * positions, since the order and the spacing are what matters. The last tests build commands by
 * hand to check the rules for joining and linking.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "screens/ScreenCommand.h"
#include "screens/support/ScreenTestKit.h"

using namespace screentest;

namespace {

// Runs with and without transitions. The hooks have different names in the two modes, so the tests
// ask helpers for the name that marks the start or the end of a show or hide.
class CommandQueueTest : public TransitionFixture {
protected:
    std::string HiddenHook() const { return transitions() ? "OnAfterHide" : "OnHide"; }
    // The frame in which each journal line was written.
    std::map<std::string, int> frames;
    void FrameNoting(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The lines added during one frame are those from the old size onwards, and they get
            // that frame's number. A line that occurs again keeps its first frame, because emplace
            // does not overwrite; tests clear the journal so that setup lines do not get in the
            // way.
            size_t before = Journal().size();
            Frame();
            for (size_t j = before; j < Journal().size(); ++j)
                frames.emplace(Journal()[j], engine::Time::frameCount());
        }
    }
};

// Repeats every TEST_P of this fixture once for each transition kind in the list.
INSTANTIATE_TEST_SUITE_P(Transitions, CommandQueueTest, kTransitionKinds, TransitionName);

TEST_P(CommandQueueTest, AHideRequestedWithAShowRunsFirstAndTheShowWaitsForIt) {
    ShowAndSettle(P);
    Journal().clear();
    ASSERT_TRUE(manager->Hide(P));
    ASSERT_TRUE(manager->Show(A));
    FrameNoting(20);
    ASSERT_TRUE(frames.count("POPUP_P." + HideHook()));
    ASSERT_TRUE(frames.count("SCREEN_A." + ShowHook()));
    // The line that ends the hide must come before the line that starts the show. With a
    // transition this means waiting for the out-animation, not just for the hide to begin.
    EXPECT_LT(IndexOf("POPUP_P." + HiddenHook()), IndexOf("SCREEN_A." + ShowHook()));
    if (transitions()) {
        // The out-animation (0.3 s = 3 frames) holds the queue; the show starts in the frame after it ended.
        EXPECT_EQ(frames["SCREEN_A.OnBeforeShow"], frames["POPUP_P.OnAfterHide"] + 1);
    } else {
        // The hide starts in the first frame; A's show is queued in that frame too and starts a frame later.
        EXPECT_EQ(frames["SCREEN_A.OnShow"], frames["POPUP_P.OnHide"] + 1);
    }
}

TEST_P(CommandQueueTest, AGroupRunsItsHidesFirstThenStartsItsShowsTogether) {
    ShowAndSettle(A);
    Journal().clear();
    manager->BeginScreenGroup();
    ASSERT_TRUE(manager->Show(P));
    ASSERT_TRUE(manager->Show(Q));
    ASSERT_TRUE(manager->Hide(A));
    // Both shows share one pending command. Inside the group it needs two screens and is not
    // ready, since neither has been created yet.
    const ScreenCommand* pendingShow = manager->CommandControl().PendingCommandOf(EScreenCommand::ShowForward);
    ASSERT_NE(pendingShow, nullptr);
    EXPECT_FALSE(pendingShow->IsReady());
    EXPECT_EQ(pendingShow->ScreensNeeded().size(), 2u);
    manager->EndScreenGroup();
    FrameNoting(20);
    ASSERT_TRUE(frames.count("POPUP_P." + ShowHook()));
    ASSERT_TRUE(frames.count("POPUP_Q." + ShowHook()));
    EXPECT_EQ(frames["POPUP_P." + ShowHook()], frames["POPUP_Q." + ShowHook()]);
    // The hide of A was requested last, yet it finishes before the shows of the group begin.
    EXPECT_LT(IndexOf("SCREEN_A." + HiddenHook()), IndexOf("POPUP_P." + ShowHook()));
    EXPECT_LT(IndexOf("POPUP_P." + ShowHook()), IndexOf("POPUP_Q." + ShowHook()));  // in the order they joined
    EXPECT_TRUE(manager->HaveScreen(P));
    EXPECT_TRUE(manager->HaveScreen(Q));
}

TEST_P(CommandQueueTest, InsideAGroupAScreenAlreadyShownDoesNotHoldTheGroup) {
    ShowAndSettle(P);
    Journal().clear();
    manager->BeginScreenGroup();
    ASSERT_TRUE(manager->Show(P));  // already on display: no new instance, does not join
    ASSERT_TRUE(manager->Show(Q));
    manager->EndScreenGroup();
    Settle();
    EXPECT_TRUE(manager->HaveScreen(Q));
    EXPECT_EQ(Count("POPUP_Q." + ShowHook()), 1);
    // The journal was cleared after P was first shown, so zero means that the screen on display
    // was kept and not initialised again.
    EXPECT_EQ(Count("POPUP_P.OnInit"), 0);
}

TEST_P(CommandQueueTest, InstantShowsDuringAGroupAddNoPendingCommand) {
    manager->BeginScreenGroup();
    ASSERT_TRUE(manager->ShowInstant(O));
    // Checked before P is requested, because that show does create a pending command.
    EXPECT_EQ(manager->CommandControl().PendingCommandOf(EScreenCommand::ShowForward), nullptr);
    ASSERT_TRUE(manager->Show(P));
    manager->EndScreenGroup();
    Frame();
    // The instant show started in the frame its screen was initialised, without the queue.
    EXPECT_EQ(Count("OVERLAY_O." + ShowHook()), 1);
    Settle();
    EXPECT_TRUE(manager->HaveScreen(O));
    EXPECT_TRUE(manager->HaveScreen(P));
    EXPECT_EQ(Count("POPUP_P." + ShowHook()), 1);
}

// A screen whose template has no canvas is still accepted by Show, as the failure only appears
// when it is created. The group must then stop waiting for it; otherwise the command would never
// become ready and P would not appear.
TEST_P(CommandQueueTest, AFailedCreationInsideAGroupDoesNotHoldTheGroup) {
    engine::Debug::Capture log;
    manager->BeginScreenGroup();
    ASSERT_TRUE(manager->Show(P));
    ASSERT_TRUE(manager->Show(NoCanvas));
    manager->EndScreenGroup();
    Settle();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no canvas"));
    EXPECT_TRUE(manager->HaveScreen(P));
    EXPECT_EQ(Count("POPUP_P." + ShowHook()), 1);
}

TEST_P(CommandQueueTest, AtMostOneCommandStartsPerFrame) {
    ShowAndSettle(P);
    ShowAndSettle(Q);
    Journal().clear();
    ASSERT_TRUE(manager->Hide(P));
    ASSERT_TRUE(manager->Hide(Q));
    FrameNoting(20);
    ASSERT_TRUE(frames.count("POPUP_P." + HideHook()));
    ASSERT_TRUE(frames.count("POPUP_Q." + HideHook()));
    if (transitions()) {
        // The second hide starts one frame after the first has ended. Without a transition a hide
        // starts and ends in the same frame, so the two hides fall in neighbouring frames.
        EXPECT_EQ(frames["POPUP_Q.OnBeforeHide"], frames["POPUP_P.OnAfterHide"] + 1);
    } else {
        EXPECT_EQ(frames["POPUP_Q.OnHide"], frames["POPUP_P.OnHide"] + 1);
    }
}

TEST_P(CommandQueueTest, InTransitionFollowsTheRunningCommand) {
    ASSERT_TRUE(manager->Show(A));
    Frame(2);  // the show starts
    // The same moment is checked in both modes: an animated show is still running after two
    // frames, while a show without a transition leaves nothing to wait for.
    EXPECT_EQ(manager->InTransition(), transitions());
    Settle();
    EXPECT_FALSE(manager->InTransition());
}

TEST(ScreenCommandTest, GroupCommandsBecomeReadyWhenEveryScreenHasJoined) {
    ScreenCommand c(EScreenCommand::ShowForward, EScreen::Popup_Support);
    EXPECT_FALSE(c.IsReady());
    EXPECT_TRUE(c.ScreenList().empty());
    EXPECT_EQ(c.Screen(), nullptr);
    c.AddToGroup(EScreen::Popup_Quit);
    c.AddToGroup(EScreen::Popup_Quit);
    // The command needs Popup_Support from its constructor and Popup_Quit from the group. Adding
    // Popup_Quit twice counts once, so a single removal brings the number back to 1.
    EXPECT_EQ(c.ScreensNeeded().size(), 2u);
    c.RemoveFromGroup(EScreen::Popup_Quit);
    EXPECT_EQ(c.ScreensNeeded().size(), 1u);
    EXPECT_TRUE(c.IsTransitionEnd());  // no screen yet
}

// A separate fixture without parameters, so that this test can use TEST_F and build its own
// manager with transitions.
class ScreenCommandLinkTest : public ScreenFixture {};

TEST_F(ScreenCommandLinkTest, LinkingTakesOnlyAwaitedScreens) {
    MakeManager(true);
    ASSERT_TRUE(manager->Show(P));
    ASSERT_TRUE(manager->Show(Q));
    Frame();
    TestScreen* p = Screen(P);
    TestScreen* q = Screen(Q);
    ASSERT_TRUE(p && q);
    // This command is not in the manager's queue, so linking screens to it does not affect the
    // real shows of P and Q.
    ScreenCommand c(EScreenCommand::ShowForward, P);
    c.LinkScreen(q);  // not awaited
    EXPECT_TRUE(c.ScreenList().empty());
    c.LinkScreen(p);
    EXPECT_TRUE(c.IsReady());
    ASSERT_EQ(c.ScreenList().size(), 1u);
    // Built from an existing screen, the command has nothing to wait for and is ready at once.
    ScreenCommand single(EScreenCommand::HideBackward, q);
    EXPECT_TRUE(single.IsReady());
    EXPECT_EQ(single.Screen(), q);
    EXPECT_EQ(single.Command(), EScreenCommand::HideBackward);
    Frame();  // P's show, queued first, starts animating
    // The manager's own command drives the animation, yet this one also reports it as running,
    // because it asks the linked screen for its state.
    EXPECT_FALSE(c.IsTransitionEnd());
}

}  // namespace
