/*
 * Drives the unlock screens inside the whole app, started without a display at a fixed date. A
 * test feeds still pictures of markers through the AR camera or opens a screen directly, taps
 * buttons by invoking their click events, and lets simulated time pass so that screens can open
 * and close. Results are read from the open screens, the shared unlock map, the player
 * preferences, the analytics queue file and the saved unlock state. The final test checks the
 * popup's counting and text helpers without starting the app.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "analytics/KorvelTracking.h"
#include "app/AppContent.h"
#include "core/QuillmoorComicMakerApp.h"
#include "core/StartupServices.h"
#include "core/UnlockStateFile.h"
#include "platform/animation/Animator.h"
#include "platform/ar/ArCamera.h"
#include "platform/ar/ArSdk.h"
#include "platform/ar/MarkerManager.h"
#include "platform/ar/MarkerPicture.h"
#include "platform/ar/StillFrameSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenManager.h"
#include "support/EngineTest.h"
#include "support/QueueFile.h"
#include "unlocks/FromGallery.h"
#include "unlocks/PopupGrindAvailable.h"
#include "unlocks/PopupGrindUnlock.h"
#include "unlocks/PopupItemLocked.h"
#include "unlocks/PopupScanReward.h"
#include "unlocks/ScreenUnlockReward.h"
#include "unlocks/ScreenUnlockedGallery.h"
#include "unlocks/UnlockManager.h"

namespace {

// Adds nothing to BaseScreen: the tests ask of these screens only whether they are open.
class StandIn : public BaseScreen {};

// Stand-ins for screens other parts of the app provide.
void RegisterStandIn(const std::string& path) {
    // The path is captured by value because the factory can run after this call, when the
    // reference may no longer be valid.
    engine::Resources::RegisterTemplate(path, [path] {
        engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>(path);
        root->AddComponent<ui::Canvas>();
        root->AddComponent<StandIn>();
        return root;
    });
}

// The whole app started headless on 2020-07-17 (the September 2020 toys, markers 35 to 37, are not released
// yet), with the marker recognition reading a still picture.
class UnlockScreensTest : public EngineTest {
protected:
    static constexpr int kBramblebot = 1;   // marker of UnlockName0
    static constexpr int kUnreleased = 35;  // marker of UnlockName34

    // The environment, the clock, the templates and the startup hooks have to be in place before
    // the Launch scene loads, since the app starts from there.
    void SetUp() override {
        EngineTest::SetUp();
        // Analytics settings from the shell that runs the tests must not reach the app.
        for (const char* n : {"QCM_ANALYTICS_API_KEY", "QCM_ANALYTICS_ENCRYPTION_KEY", "QCM_ANALYTICS_ENDPOINT"})
            ::unsetenv(n);
        // 2020-07-17 15:33:20 UTC.
        engine::DeviceClock::SetFixed(1595000000);
        RegisterStandIn("SCREEN_MainMenu");
        RegisterStandIn("POPUP_FTUEScan");
        RegisterAppContent();
        StartupServices::isPermissionGranted = [](const std::string&) { return true; };
        // The hook swaps in the fixture's camera, so the pictures set by Camera() are what the
        // marker recognition sees.
        StartupServices::startArSdk = [this] {
            ar::ArSdk::Start(
                {engine::Application::persistentDataPath() / "markers", "QuillmoorComicStudio", camera, {}});
        };
        engine::SceneManager::LoadSceneAsync("Launch");
        // Two waits in this order: the second condition calls Instance(), which is meaningful only
        // once the app object exists.
        ASSERT_TRUE(host.RunUntil([] { return QuillmoorComicMakerApp::IsInstantiated(); }, 5));
        ASSERT_TRUE(host.RunUntil([] { return QuillmoorComicMakerApp::Instance()->startupDone(); }, 200));
        host.RunSeconds(1);
        screens = ScreenManager::Instance();
        unlocks = UnlockManager::Instance();
    }
    // The hooks are static and one of them captures this fixture, so they are emptied before the
    // fixture goes away. The base class is torn down last, mirroring SetUp.
    void TearDown() override {
        engine::DeviceClock::Set({});
        StartupServices::isPermissionGranted = {};
        StartupServices::startArSdk = {};
        EngineTest::TearDown();
    }

    // Shows the camera one picture (markers, or none) for one frame and lets the detection finish.
    void Camera(const std::vector<int>& markers) {
        std::vector<ar::MarkerPose> poses;
        for (size_t i = 0; i < markers.size(); ++i)
            poses.push_back({markers[i], 300.0f + 500.0f * static_cast<float>(i), 360, 220, 10, 0});
        camera->SetFrame(ar::MarkerPicture::Compose(1280, 720, poses));
        // The first frame lets the app take in the picture, the wait covers the detection on the
        // worker, and the second frame lets the result reach the screens.
        Frame();
        ar::ArSdk::GetMarkerManager()->WaitForWorker();
        Frame();
    }
    // std::any keeps the exact type it was given, so callers must pass what the screen expects: an
    // Unlockable pointer for the reward and locked-item popups, an EUnlocks value for
    // Popup_GrindAvailable. The second afterwards gives the screen time to open.
    void Show(EScreen id, std::any parameter = {}) {
        screens->ShowWithParameter(id, std::move(parameter), EScreenHistory::Register);
        host.RunSeconds(1);
    }
    // Invokes the click event directly, without a pointer event, so the active check stands in for
    // what a user could reach. A failed ASSERT leaves this helper but not the calling test.
    static void Tap(SmartButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->gameObject()->name;
        button->onClick.Invoke();
    }
    // A null component counts as inactive.
    static bool Active(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    PopupScanReward* Reward() const { return screens->GetScreen<PopupScanReward>(EScreen::Popup_ScanReward); }
    Unlockable& Unit(EUnlocks key) { return (*unlocks->unlockMap)[key]; }
    // Reads the events from the queue file in their stored order, so index 0 is the oldest scan.
    // The search text includes both quotes, so a word such as "scanned" does not match.
    std::vector<nlohmann::json> ScanEvents() const {
        std::vector<nlohmann::json> out;
        for (auto& e : ReadQueueFile(KorvelTracking::TD().queueFile()))
            if (e.dump().find("\"scan\"") != std::string::npos)
                out.push_back(e);
        return out;
    }
    // Reads the file again instead of asking the map, which shows that the unlock was really
    // written. A unit without a record counts as locked.
    bool SavedUnlocked(EUnlocks key) const {
        for (const SaveData& r : UnlockStateFile::Read(QuillmoorComicMakerApp::DataFilePath()))
            if (r.unlock == key)
                return r.isunlocked;
        return false;
    }

    engine::Debug::Capture quiet;
    // Shared with the AR SDK, so the fixture can change the picture while the app is running.
    std::shared_ptr<ar::StillFrameSource> camera = std::make_shared<ar::StillFrameSource>();
    ScreenManager* screens = nullptr;
    UnlockManager* unlocks = nullptr;
};

TEST_F(UnlockScreensTest, ScanningAToyUnlocksItAndTheRewardRevealsThreeCards) {
    Show(EScreen::Screen_UnlockReward);
    auto* scan = screens->GetScreen<ScreenUnlockReward>(EScreen::Screen_UnlockReward);
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(screens->HaveScreen(EScreen::Popup_FTUEScan)) << "the first scan shows its hint";
    // While scanning, the UI camera must not clear, or it would wipe the camera picture drawn
    // behind it. The end of this test checks that leaving the screen undoes this.
    EXPECT_EQ(screens->Camera()->clearFlags, graphics::CameraClearFlags::Nothing);
    EXPECT_TRUE(ar::ArSdk::GetCamera()->backgroundVisible());
    EXPECT_EQ(ar::ArSdk::GetCamera()->focusMode(), ar::FocusMode::ContinuousAuto);
    ASSERT_FALSE(Unit(EUnlocks::UnlockName0).unlocked);

    Camera({kBramblebot});
    EXPECT_TRUE(scan->m_Animator->GetBool("Success"));
    EXPECT_TRUE(Unit(EUnlocks::UnlockName0).unlocked && Unit(EUnlocks::UnlockName0).scanned);
    // Exactly one event, marked "complete" for a new toy. The later scan of the same toy is marked
    // "already_owned" instead.
    ASSERT_EQ(ScanEvents().size(), 1u);
    EXPECT_EQ(ScanEvents()[0].dump().find("\"complete\"") != std::string::npos, true) << ScanEvents()[0].dump();
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_ScanReward)) << "the reward waits a moment";
    for (int i = 0; i < 5; ++i)
        Camera({kBramblebot});  // the marker stays in view: one sighting
    host.RunSeconds(1.5f);

    PopupScanReward* reward = Reward();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->m_BlockNameText->text(), "Bramblebot");
    EXPECT_TRUE(Active(reward->m_FTUE)) << "the first reward shows the card hint";
    EXPECT_FALSE(Active(reward->m_CloseButton));
    EXPECT_FALSE(reward->m_SoundText1->text().empty());
    EXPECT_NE(reward->m_StickerIcon->sprite(), nullptr);
    EXPECT_EQ(reward->m_StoryStarter->transform()->childCount(), 1) << "the story's preview page";
    // The default of -1 tells a missing key apart from a stored value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasSuccessfulScanned", -1), 1);
    EXPECT_TRUE(SavedUnlocked(EUnlocks::UnlockName0)) << "the unlock-state file holds the toy";

    // The close button waits for three taps, not for three different cards: story, story and sound
    // are enough here, and the sticker card is never touched. The first tap already hides the
    // hint.
    Tap(reward->m_StoryReward.get());
    EXPECT_FALSE(Active(reward->m_FTUE));
    Tap(reward->m_StoryReward.get());  // a second tap on one card counts too
    EXPECT_FALSE(Active(reward->m_CloseButton));
    Tap(reward->m_SoundReward.get());
    EXPECT_TRUE(Active(reward->m_CloseButton));
    EXPECT_TRUE(reward->m_StoryReward->GetComponent<animation::Animator>()->GetBool("Out"));

    Tap(reward->m_CloseButton.get());
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_ScanReward));
    EXPECT_FALSE(scan->m_Animator->GetBool("Success")) << "back to scanning";

    // The same toy again, after it left the camera: its reward again, as a toy already owned, without the hint.
    Camera({});
    // Repeated pictures with the marker still in view gave no second sighting. The empty pictures
    // and the second between them let the marker count as lost, so its return is a new scan.
    host.RunSeconds(1);
    Camera({});
    Camera({kBramblebot});
    ASSERT_EQ(ScanEvents().size(), 2u);
    EXPECT_NE(ScanEvents()[1].dump().find("\"already_owned\""), std::string::npos);
    host.RunSeconds(2);
    ASSERT_NE(Reward(), nullptr);
    // The hint is gone because the first reward already stored HasSuccessfulScanned.
    EXPECT_FALSE(Active(Reward()->m_FTUE));

    // Leaving the scan screen gives the UI camera its clearing back.
    screens->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    host.RunSeconds(1);
    EXPECT_NE(screens->Camera()->clearFlags, graphics::CameraClearFlags::Nothing);
    EXPECT_FALSE(ar::ArSdk::GetCamera()->backgroundVisible());
}

TEST_F(UnlockScreensTest, UnreleasedOrUnknownMarkersDoNothing) {
    Show(EScreen::Screen_UnlockReward);
    auto* scan = screens->GetScreen<ScreenUnlockReward>(EScreen::Screen_UnlockReward);
    Camera({kUnreleased, 0, 400});  // not released yet, carried by no toy, outside the database
    // Longer than the delay before a reward in the scanning test, so a popup that was merely late
    // would show up here.
    host.RunSeconds(2);
    EXPECT_FALSE(scan->m_Animator->GetBool("Success"));
    EXPECT_FALSE(Unit(EUnlocks::UnlockName34).unlocked);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_ScanReward));
    EXPECT_TRUE(ScanEvents().empty());
    EXPECT_FALSE(SavedUnlocked(EUnlocks::UnlockName34));
}

TEST_F(UnlockScreensTest, DeviceBackLeavesTheScanForTheMainMenu) {
    Show(EScreen::Screen_UnlockReward);
    ASSERT_TRUE(screens->HaveScreen(EScreen::Popup_FTUEScan));
    // The request goes to the scan screen while its hint popup is still open, and both have to
    // close.
    screens->GetScreen(EScreen::Screen_UnlockReward)->ApplicationBackRequested();
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_FTUEScan));
    EXPECT_FALSE(screens->HaveScreen(EScreen::Screen_UnlockReward));
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_MainMenu));
}

TEST_F(UnlockScreensTest, GalleryShowsReleasedToysInThreeStates) {
    // The flags are written straight into the shared map before the gallery opens, so no scan or
    // reward is involved.
    Unit(EUnlocks::UnlockName0).unlocked = Unit(EUnlocks::UnlockName0).scanned = true;  // scanned in this run
    Unit(EUnlocks::UnlockName1).unlocked = true;                                        // unlocked before
    Unit(EUnlocks::UnlockName34).unlocked = true;                                       // not released
    Show(EScreen::Screen_UnlockGallery);
    auto* gallery = screens->GetScreen<ScreenUnlockedGallery>(EScreen::Screen_UnlockGallery);
    ASSERT_NE(gallery, nullptr);
    engine::Transform* grid = gallery->m_layoutGroup.get();
    // The release date outranks the unlocked flag: UnlockName34 was unlocked above and still gets
    // no button.
    EXPECT_EQ(grid->childCount(), 34) << "markers 1 to 34 are released";
    EXPECT_EQ(grid->Find("BTN_UnlockName34"), nullptr);

    // The animator's State is 0 for a locked toy, 1 for one scanned in this run and 2 for one
    // unlocked earlier. The icon of a locked toy is drawn at half opacity.
    const std::pair<const char*, int> states[] = {
        {"BTN_UnlockName0", 1}, {"BTN_UnlockName1", 2}, {"BTN_UnlockName2", 0}};
    for (const auto& [name, state] : states) {
        engine::Transform* button = grid->Find(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->gameObject()->GetComponent<animation::Animator>()->GetInteger("State"), state) << name;
        auto* icon = button->Find(ScreenUnlockedGallery::ICON_PATH)->gameObject()->GetComponent<ui::Image>();
        EXPECT_NE(icon->sprite(), nullptr) << name;
        EXPECT_FLOAT_EQ(icon->color().a, state == 0 ? 0.5f : 1.0f) << name;
    }

    // A locked toy opens the reward popup on its locked panel; its okay only closes the popup.
    Tap(grid->Find("BTN_UnlockName2")->gameObject()->GetComponent<SmartButton>());
    host.RunSeconds(1);
    PopupScanReward* reward = Reward();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(Active(reward->locked.get()));
    EXPECT_FALSE(Active(reward->m_CloseButton) || Active(reward->m_StoryReward) || Active(reward->unlockText) ||
                 Active(reward->m_FTUE));
    // The preference is set even though the toy shown is locked, so a later scan would no longer
    // count as the first reward.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasSuccessfulScanned", -1), 1) << "the gallery counts as a first reward";
    Tap(reward->m_LockedOkayButton.get());
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_ScanReward));
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_UnlockGallery)) << "the gallery stays";

    // An unlocked toy shows its close button at once.
    Tap(grid->Find("BTN_UnlockName1")->gameObject()->GetComponent<SmartButton>());
    host.RunSeconds(1);
    ASSERT_NE(Reward(), nullptr);
    // An owned toy opened from the gallery needs no card taps before it can be closed, unlike a
    // fresh scan.
    EXPECT_TRUE(Active(Reward()->m_CloseButton));
    EXPECT_FALSE(Active(Reward()->locked.get()));
    Tap(Reward()->m_CloseButton.get());
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_ScanReward));
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_UnlockGallery)) << "closing only hides the popup";
    EXPECT_FALSE(screens->HaveScreen(EScreen::Screen_MainMenu));
}

TEST_F(UnlockScreensTest, AToyWithoutAStoryShowsItsPictureInTheStoryCard) {
    Unlockable* unit = &Unit(EUnlocks::UnlockName28);
    // The test relies on content: if this toy were given a story, the holder would show the
    // story's preview page instead of the picture.
    ASSERT_FALSE(unit->HasStoryStarter());
    Show(EScreen::Popup_ScanReward, unit);
    engine::Transform* holder = Reward()->m_StoryStarter->transform();
    ASSERT_EQ(holder->childCount(), 1);
    // The sprite carries the unit's name, which shows that the picture belongs to this toy and is
    // not a placeholder.
    EXPECT_EQ(holder->GetChild(0)->gameObject()->GetComponent<ui::Image>()->sprite()->name, "UnlockName28");
    EXPECT_FLOAT_EQ(holder->GetChild(0)->localScale().x, PopupScanReward::STICKER_PREVIEW_SCALE);
}

TEST_F(UnlockScreensTest, RenderingRewardOpensTheRewardAndItsCloseGoesHome) {
    Unlockable* unit = &Unit(EUnlocks::UnlockName5);
    Show(EScreen::Screen_UnlockGallery);  // any screen but the scan: the reward's close goes home
    Show(EScreen::Popup_GrindAvailable, EUnlocks::UnlockName5);  // the rendering screen names the unit it granted
    Tap(screens->GetScreen<PopupGrindAvailable>(EScreen::Popup_GrindAvailable)->okay.get());
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_GrindAvailable));
    ASSERT_NE(Reward(), nullptr);
    EXPECT_EQ(Reward()->m_BlockNameText->text(), unit->toyName);
    // Three taps bring up the close button, as in the scanning test, and Tap would fail on it if
    // it were still hidden.
    for (SmartButton* card :
         {Reward()->m_StoryReward.get(), Reward()->m_SoundReward.get(), Reward()->m_StickerReward.get()})
        Tap(card);
    Tap(Reward()->m_CloseButton.get());
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_ScanReward));
    // Unlike a reward opened from the gallery, whose close leaves the gallery in place, this one
    // ends on the main menu and the gallery behind it is gone.
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_MainMenu));
    EXPECT_FALSE(screens->HaveScreen(EScreen::Screen_UnlockGallery));
}

TEST_F(UnlockScreensTest, LockedItemInvitesToScanTheToy) {
    Show(EScreen::Popup_ItemLocked, &Unit(EUnlocks::UnlockName3));
    auto* popup = screens->GetScreen<PopupItemLocked>(EScreen::Popup_ItemLocked);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->toyImage->sprite(), nullptr);
    EXPECT_EQ(popup->toyText->text(), "");
    // The scan button both closes the popup and opens the scan screen, so the user is not brought
    // back to the locked item.
    Tap(popup->m_ScanButton.get());
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_ItemLocked));
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_UnlockReward));
}

TEST_F(UnlockScreensTest, SevenRenderingsLeaveThreeToGo) {
    // Presents come every ten renderings, so a count of 7 leaves 10 - 7 = 3. The count is stored
    // before the popup opens because its text is filled from it.
    engine::PlayerPrefs::SetInt("RenderCount", 7);
    Show(EScreen::Screen_UnlockGallery);
    Show(EScreen::Popup_GrindUnlock);
    auto* popup = screens->GetScreen<PopupGrindUnlock>(EScreen::Popup_GrindUnlock);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->desc->text(), "Make 3 more videos to win a present!");
    Tap(popup->okay.get());
    host.RunSeconds(1);
    EXPECT_FALSE(screens->HaveScreen(EScreen::Popup_GrindUnlock));
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_MainMenu));
    EXPECT_FALSE(screens->HaveScreen(EScreen::Screen_UnlockGallery));
}

TEST(PopupGrindUnlock, RemainingRenderingsAndPlaceholders) {
    // The result stays between 1 and 10: a full ten starts a new round, so 10 gives 10 and not 0,
    // and 23 is three into its round and gives 7. A negative count wraps instead of overshooting:
    // -3 counts as 7 and leaves 3, where a plain 10 - count % 10 would give 13.
    const std::pair<int, int> remaining[] = {{0, 10}, {7, 3}, {9, 1}, {10, 10}, {23, 7}, {-3, 3}};
    for (const auto& [count, left] : remaining)
        EXPECT_EQ(PopupGrindUnlock::Remaining(count), left) << count;
    // %n, %N and {0} are equal placeholders and each occurrence is replaced. Text without one
    // comes back unchanged.
    EXPECT_EQ(PopupGrindUnlock::FillIn("%n / %N / {0} / %n", 3), "3 / 3 / 3 / 3");
    EXPECT_EQ(PopupGrindUnlock::FillIn("no number", 3), "no number");
    EXPECT_EQ(PopupGrindUnlock::FillIn("%n%n", 10), "1010");
}

}  // namespace
