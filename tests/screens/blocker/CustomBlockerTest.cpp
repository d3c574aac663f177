/*
 * Tests the blocker behind a popup, which turns a click into the popup's close action and, if
 * auto-close is on, also hides the popup. Each test registers a popup template with a blocker,
 * shows it as screen P and lets frames of 0.1 s pass. The blocker adds its event trigger only
 * after a delay of about one second, so the tests choose their frame counts to click before or
 * after that moment. The first click uses up the reaction, whether or not the popup agrees to
 * close.
 */
#include <gtest/gtest.h>

#include "platform/ui/PointerEventData.h"
#include "screens/CustomBlocker.h"
#include "screens/support/ScreenTestKit.h"

using namespace screentest;

namespace {

// Counts the close actions; configured on the template as a persistent listener.
class CloseProbe : public engine::Behaviour {
public:
    // Static because the popup on display is a copy of the template with its own probe, and one
    // shared counter sees calls on either. It outlives a test, so SetUp sets it back to zero.
    static inline int closed = 0;
    void OnClosed() { ++closed; }
};

class CustomBlockerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        CloseProbe::closed = 0;
    }
    // A popup with a full-size blocker whose close action is configured on the template.
    void MakePopupWithBlocker(bool autoClose) {
        // The flag is captured by value, so the builder does not depend on how long the parameter
        // of this method lives.
        engine::Resources::RegisterTemplate("POPUP_Blocked", [autoClose] {
            engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>("root");
            root->AddComponent<ui::Canvas>();
            root->AddComponent<TestScreen>();
            auto* probe = root->AddComponent<CloseProbe>();
            engine::GameObject* bg =
                engine::GameObject::CreateWith<ui::RectTransform>("IMG_Blocker", root->transform());
            auto* blocker = bg->AddComponent<CustomBlocker>();
            blocker->m_UseAutoClose = autoClose;
            blocker->m_OnCloseEvent.AddPersistentListener(engine::Delegate<>(probe, &CloseProbe::OnClosed));
            return root;
        });
        // The manager has to exist before the map can be copied, and the template must be
        // registered before it is loaded below. The entry of P is then replaced and the rest is
        // passed on unchanged.
        MakeManager(false);
        std::vector<std::pair<EScreen, ScreenData>> entries;
        for (EScreen id : engine::Enum<EScreen>::Values())
            entries.emplace_back(id, manager->m_ScreenMap[id]);
        for (auto& [id, data] : entries) {
            if (id == P)
                data = {engine::Resources::Load<engine::GameObject>("POPUP_Blocked"), EScreenLayers::Popup};
        }
        manager->m_ScreenMap.Configure(entries);
        Frame();  // the registry runs its first tick
    }
    // Gives null while the popup is not on display, so a test must let the manager create it
    // first.
    CustomBlocker* Blocker() const {
        TestScreen* p = manager->GetScreen<TestScreen>(P);
        return p ? p->GetComponentInChildren<CustomBlocker>() : nullptr;
    }
    // Sends the click through the event trigger, if there is one. Before the delay is over the
    // object has no trigger, and the click simply goes nowhere.
    static void Click(CustomBlocker* blocker) {
        ui::PointerEventData data;
        if (ui::EventTrigger* t = blocker->gameObject()->GetComponent<ui::EventTrigger>())
            t->OnPointerClick(data);
    }
};

TEST_F(CustomBlockerTest, ClicksInTheFirstSecondDoNothing) {
    MakePopupWithBlocker(true);
    ASSERT_TRUE(manager->Show(P));
    Frame(2);
    CustomBlocker* blocker = Blocker();
    ASSERT_NE(blocker, nullptr);
    Frame(6);  // 0.8 s after the blocker was made
    // Two frames and six more make 0.8 s, still inside the delay, so the trigger has not been
    // added.
    EXPECT_EQ(blocker->EventTrigger(), nullptr);
    Click(blocker);
    EXPECT_TRUE(manager->HaveScreen(P));
    EXPECT_EQ(CloseProbe::closed, 0);
}

TEST_F(CustomBlockerTest, TheFirstClickAfterTheDelayClosesThePopupOnce) {
    MakePopupWithBlocker(true);
    ASSERT_TRUE(manager->Show(P));
    Frame(2);
    CustomBlocker* blocker = Blocker();
    // Twelve frames have now passed since the request, or 1.2 s, which is beyond the delay.
    Frame(10);
    ASSERT_NE(blocker->EventTrigger(), nullptr);
    ASSERT_EQ(blocker->EventTrigger()->triggers.size(), 1u);
    EXPECT_EQ(blocker->EventTrigger()->triggers.front().eventID, ui::EventTriggerType::PointerClick);
    Click(blocker);
    // The manager gives up the popup during the click, but the object lives on until frames run.
    // That is why the blocker can still be examined and clicked again before Settle.
    EXPECT_FALSE(manager->HaveScreen(P));
    EXPECT_EQ(CloseProbe::closed, 1);  // the persistent action points at the copy's probe
    EXPECT_TRUE(blocker->EventTrigger()->triggers.empty());
    Click(blocker);
    EXPECT_EQ(CloseProbe::closed, 1);
    Settle();
    EXPECT_EQ(manager->FindLayer(EScreenLayers::Popup)->ScreenCount(), 0);
}

TEST_F(CustomBlockerTest, WithoutAutoCloseAClickOnlyRunsTheAction) {
    MakePopupWithBlocker(false);
    ASSERT_TRUE(manager->Show(P));
    Frame(12);
    CustomBlocker* blocker = Blocker();
    Click(blocker);
    Click(blocker);
    EXPECT_TRUE(manager->HaveScreen(P));
    // Two clicks give one call: the action is used up by the first click even though the popup
    // stays open.
    EXPECT_EQ(CloseProbe::closed, 1);
}

TEST_F(CustomBlockerTest, APopupThatRefusesToCloseStaysAndTheBlockerStopsReacting) {
    MakePopupWithBlocker(true);
    ASSERT_TRUE(manager->Show(P));
    Frame(12);
    manager->GetScreen<TestScreen>(P)->allowHide = false;
    CustomBlocker* blocker = Blocker();
    Click(blocker);
    EXPECT_TRUE(manager->HaveScreen(P));
    EXPECT_EQ(CloseProbe::closed, 1);
    // Allowing the hide again does not help, because the first click already removed the blocker's
    // reaction. The popup now has to be closed in some other way.
    manager->GetScreen<TestScreen>(P)->allowHide = true;
    Click(blocker);
    EXPECT_TRUE(manager->HaveScreen(P));
}

TEST_F(CustomBlockerTest, ABlockerDestroyedDuringItsDelayNeverAddsATrigger) {
    MakePopupWithBlocker(true);
    ASSERT_TRUE(manager->Show(P));
    Frame(2);
    CustomBlocker* blocker = Blocker();
    engine::Ref<engine::GameObject> go = blocker->gameObject();
    // Only the blocker component is destroyed; its game object stays, which the reference confirms
    // later. The 15 frames reach well past the delay, so a wait that survived its component would
    // have added a trigger by then.
    engine::Object::Destroy(blocker);
    Frame(15);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetComponent<ui::EventTrigger>(), nullptr);
}

TEST_F(CustomBlockerTest, TheCloseActionCanBeReplacedAtRunTime) {
    MakePopupWithBlocker(false);
    ASSERT_TRUE(manager->Show(P));
    Frame(12);
    int replaced = 0;
    auto other = std::make_shared<engine::Event<>>();
    Blocker()->SetCloseEvent(other);
    other->AddListenerUntargeted(
        [&replaced] { ++replaced; });  // added after the hand-over: the blocker shares the signal
    Click(Blocker());
    // The action configured on the template must not run any more: the new event replaces it
    // instead of being added to it.
    EXPECT_EQ(CloseProbe::closed, 0);
    EXPECT_EQ(replaced, 1);
}

}  // namespace
