/*
 * Drives a loading screen through the event bus and reads back its slider and percentage text. The
 * screen subscribes while it is being made, so MakeBus has to run before MakeLoading if events are
 * to reach it. Dispatch delivers at once, which lets the tests check the text without running a
 * frame. Frames are needed only where an object is destroyed.
 */
#include <gtest/gtest.h>

#include "events/EventManager.h"
#include "platform/engine/Debug.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "screens/ScreenLoading.h"
#include "support/EngineTest.h"

namespace {

class ScreenLoadingTest : public EngineTest {
protected:
    void MakeBus() { bus = engine::GameObject::Create("EventManager")->AddComponent<EventManager>(); }
    // A loading screen as the title scene has it: progress bar and percentage text.
    ScreenLoading* MakeLoading(bool withBar = true, bool withText = true) {
        engine::GameObject* root = ui::TemplateBuilder::Screen("SCREEN_Loading", "Loading");
        // Inactive while the bar and text are assigned, so that the screen's start-up code runs at
        // SetActive(true) with both fields already in place.
        root->SetActive(false);
        auto* s = root->AddComponent<ScreenLoading>();
        if (withBar)
            s->m_ProgressBar = ui::TemplateBuilder::MakeSlider("PNL_Progress", root->transform(), {0, 0}, {800, 60});
        if (withText)
            s->m_LoadingText = ui::TemplateBuilder::Label("TXT_Percent", root->transform(), "", {0, -100}, {300, 80});
        root->SetActive(true);
        return s;
    }
    // Needs a bus: call MakeBus first, as `bus` is empty until then.
    void Progress(float p) { bus->Dispatch(EGlobalEvent::OnLoadingProgress, EventParams{p}); }
    // Only for screens made with a text, since m_LoadingText is dereferenced unchecked.
    static std::string Text(ScreenLoading* s) { return s->m_LoadingText->text(); }

    engine::Ref<EventManager> bus;
};

TEST_F(ScreenLoadingTest, ProgressIsShownAsATruncatedPercentage) {
    MakeBus();
    ScreenLoading* s = MakeLoading();
    EXPECT_EQ(Text(s), "0%");
    Progress(0.4567f);
    // 0.4567 is 45.67 percent; rounding would give 46%.
    EXPECT_EQ(Text(s), "45%");
    EXPECT_FLOAT_EQ(s->m_ProgressBar->value(), 0.4567f);
    Progress(0.999f);
    EXPECT_EQ(Text(s), "99%");
    bus->Dispatch(EGlobalEvent::OnLoadingEnded);
    EXPECT_EQ(Text(s), "100%");
    bus->Dispatch(EGlobalEvent::OnLoadingStarted);
    EXPECT_EQ(Text(s), "0%");
}

TEST_F(ScreenLoadingTest, AValueAboveTheMaximumShowsTheMaximum) {
    MakeBus();
    ScreenLoading* s = MakeLoading();
    Progress(1.7f);
    EXPECT_FLOAT_EQ(s->m_ProgressBar->value(), 1.0f);
    EXPECT_EQ(Text(s), "100%");
    s->m_ProgressBar->SetMaxValue(0.5f);
    Progress(0.8f);
    // The text follows the bar's limited value, not the one sent: 0.8 is cut to the maximum 0.5
    // and shown as 50%.
    EXPECT_EQ(Text(s), "50%");
}

TEST_F(ScreenLoadingTest, WithoutABusItShowsZeroAndListensToNothing) {
    ScreenLoading* s = MakeLoading();
    EXPECT_EQ(Text(s), "0%");
    EXPECT_FALSE(EventManager::IsInstantiated());
    MakeBus();
    Progress(0.5f);
    // The event does go out on the new bus, but the screen was made before that bus existed and
    // does not subscribe later.
    EXPECT_EQ(Text(s), "0%");
}

TEST_F(ScreenLoadingTest, ItStopsListeningWhenDestroyed) {
    MakeBus();
    ScreenLoading* s = MakeLoading();
    // Fatal because at() on the next line throws when the key is absent.
    ASSERT_EQ(bus->Events().count(EGlobalEvent::OnLoadingProgress), 1u);
    EXPECT_EQ(bus->Events().at(EGlobalEvent::OnLoadingProgress)->Count(), 1);
    engine::Object::Destroy(s->gameObject());
    Frame();
    Progress(0.5f);  // nobody listens: no error
    Frame(2);
    // The event's whole entry is gone from the map, not merely left with a listener count of zero.
    EXPECT_EQ(bus->Events().count(EGlobalEvent::OnLoadingProgress), 0u);
}

TEST_F(ScreenLoadingTest, TheTextIsOptionalAndTheBarIsNot) {
    MakeBus();
    ScreenLoading* s = MakeLoading(true, false);
    Progress(0.3f);
    EXPECT_FLOAT_EQ(s->m_ProgressBar->value(), 0.3f);
    engine::Debug::Capture log;
    MakeLoading(false, true);
    // Either log type will do; what matters is that the message names the missing field.
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "m_ProgressBar") ||
                log.Contains(engine::LogType::Error, "m_ProgressBar"));
}

TEST_F(ScreenLoadingTest, TheEditorPreviewShowsTheConfiguredValue) {
    ScreenLoading* s = MakeLoading();
    s->m_LoadingPercent = 0.62f;
    // Called by hand, with no bus and no progress event: 0.62 alone has to produce the text.
    s->OnValidate();
    EXPECT_EQ(Text(s), "62%");
}

}  // namespace
