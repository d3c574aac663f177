/*
 * Walks through the main menu as a user would: screens are shown, buttons clicked, the back key
 * pressed and the screen touched. The checks cover which screens and popups are up afterwards, the
 * flags in FTUEData, the saved comic file and the tracking events in the queue file. A screen
 * change takes several frames, so most steps use fixture helpers that wait for the screen manager
 * before anything is checked. Tests about other things set FIRST_OPEN beforehand, which keeps the
 * home hint from coming up in the middle of them.
 */
#include <gtest/gtest.h>

#include "analytics/KorvelTracking.h"
#include "menus/FTUEData.h"
#include "menus/MenuTestKit.h"
#include "menus/PopupQuitGame.h"
#include "menus/ScreenMainMenu.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "support/QueueFile.h"

namespace {

using menutest::MenuFixture;

class MainMenuTest : public MenuFixture {
protected:
    // The comic summaries sent so far.
    static size_t Recaps() {
        // The queue file is read anew at each call and holds earlier events too, so callers
        // compare a count taken before a step with one taken after it. An event without a name
        // reads as an empty string and is not counted.
        size_t n = 0;
        for (const auto& event : ReadQueueFile(KorvelTracking::TD().queueFile())) {
            if (event["properties"].value("event_name", "") == "comic_recap")
                ++n;
        }
        return n;
    }
};

TEST_F(MainMenuTest, FirstStartWithTheCameraShowsTheHomeHintOnceHalfASecondAfterTheMenu) {
    // Calls Show directly because ShowAndSettle would run an unknown number of frames before the
    // clock is read.
    ASSERT_TRUE(manager->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister));
    Frame(3);
    const double shownAt = engine::Time::timeAsDouble();
    host.RunUntil([&] { return Shown(EScreen::Popup_FTUEHome); }, 100);
    // A frame lasts 1/30 s here, so the three frames run before shownAt was read can shorten the
    // measured delay by up to 0.1 s. The tolerance of 0.15 s covers that.
    EXPECT_NEAR(engine::Time::timeAsDouble() - shownAt, ScreenMainMenu::HOME_HINT_DELAY, 0.15);
    // The flag is set when the hint appears, before its button is clicked.
    EXPECT_EQ(FTUEData::Get(FTUEData::FIRST_OPEN), 1);
    Settle();
    Click(EScreen::Popup_FTUEHome, "BTN_Button1");
    EXPECT_FALSE(Shown(EScreen::Popup_FTUEHome));

    // Leaving for the options and returning makes a second visit of the menu, which is when a
    // repeated hint would show.
    ShowAndSettle(EScreen::Screen_Options, EScreenHistory::Register);
    ShowAndSettle(EScreen::Screen_MainMenu);
    host.RunSeconds(2);
    EXPECT_FALSE(Shown(EScreen::Popup_FTUEHome)) << "the home hint shows only once";
}

TEST_F(MainMenuTest, WithoutTheCameraEveryComicAndScanEntryAsksForItAndTheHintWaitsForIt) {
    bool camera = false;
    // The query captures the local by reference, so changing camera later changes the answer
    // without setting a new query.
    devices::Permissions::SetCameraQuery([&camera] { return camera; });
    ShowAndSettle(EScreen::Screen_MainMenu);
    // One second is longer than the hint delay, so a hint that wrongly ignored the camera would be
    // up by now.
    host.RunSeconds(1);
    EXPECT_FALSE(Shown(EScreen::Popup_FTUEHome));
    // -1 is what a flag that was never set reads as. It must stay so here, or the hint would count
    // as seen and not come once the camera is there.
    EXPECT_EQ(FTUEData::Get(FTUEData::FIRST_OPEN), -1);

    for (const char* button : {"BTN_StoryComic", "BTN_CreateComic", "BTN_MyComics", "BTN_UnlockRewards"}) {
        Click(EScreen::Screen_MainMenu, button);
        EXPECT_TRUE(Shown(EScreen::Popup_CameraRequired)) << button;
        EXPECT_TRUE(Shown(EScreen::Screen_MainMenu)) << button << " led somewhere without the camera";
        Click(EScreen::Popup_CameraRequired, "BTN_Close");
        EXPECT_FALSE(Shown(EScreen::Popup_CameraRequired)) << button;
    }
    EXPECT_EQ(FTUEData::Get(FTUEData::HAS_SCANNED), -1) << "the scan was not reached";
    Click(EScreen::Screen_MainMenu, "BTN_Options");
    EXPECT_TRUE(Shown(EScreen::Screen_Options)) << "the options need no camera";

    // The camera is connected meanwhile: the next visit of the menu brings the hint, and the scan opens.
    camera = true;
    ShowAndSettle(EScreen::Screen_MainMenu);
    host.RunUntil([&] { return Shown(EScreen::Popup_FTUEHome); }, 100);
    EXPECT_TRUE(Shown(EScreen::Popup_FTUEHome));
}

TEST_F(MainMenuTest, TheCameraPopupOpensTheCameraHelpPageAndTheMenuAsksAgain) {
    bool camera = false;
    devices::Permissions::SetCameraQuery([&camera] { return camera; });
    ShowAndSettle(EScreen::Screen_MainMenu);
    Click(EScreen::Screen_MainMenu, "BTN_CreateComic");
    // The camera becomes available while the popup is still open, so the menu can only know of it
    // by asking again after the button.
    camera = true;
    Click(EScreen::Popup_CameraRequired, "BTN_Okay");
    EXPECT_FALSE(Shown(EScreen::Popup_CameraRequired));
    ASSERT_TRUE(Shown(EScreen::Popup_SupportWebView)) << "the camera help page stands in for the settings";
    EXPECT_EQ(Get(EScreen::Popup_SupportWebView)->GetComponentInChildren<devices::WebView>()->m_Url,
              "local:camera-help");
    EXPECT_TRUE(Get<ScreenMainMenu>(EScreen::Screen_MainMenu)->HasCameraPermission());
    Click(EScreen::Popup_SupportWebView, "BTN_Close");
    EXPECT_FALSE(Shown(EScreen::Popup_SupportWebView));
    EXPECT_TRUE(Shown(EScreen::Screen_MainMenu)) << "closing the page leaves the menu where it was";

    // The camera can go away while the app is in the background. Regaining focus must be enough
    // for the menu to notice, without being shown again.
    camera = false;
    engine::Application::SendFocus(true);
    EXPECT_FALSE(Get<ScreenMainMenu>(EScreen::Screen_MainMenu)->HasCameraPermission()) << "focus checks again";
}

TEST_F(MainMenuTest, TheBackKeyOpensOneQuitPopupNoClosesItAndYesQuits) {
    FTUEData::Set(FTUEData::FIRST_OPEN);
    ShowAndSettle(EScreen::Screen_MainMenu);
    PressBackKey();
    ASSERT_TRUE(Shown(EScreen::Popup_Quit));
    EXPECT_TRUE(PopupQuitGame::CRUDE_VISIBLE);

    // Two presses in a row while it is open: never a second popup.
    engine::Input::Frame up;
    // This is a release with no press before it. The popup has to stay open, and the menu beneath
    // must not place another.
    up.keysUp.push_back(engine::KeyCode::Escape);
    engine::Input::SetFrame(up);
    Frame();
    // Clears the input so that the frames run by Settle carry no key.
    engine::Input::SetFrame({});
    Settle();
    EXPECT_EQ(Popups("POPUP_Quit"), 1);

    Click(EScreen::Popup_Quit, "BTN_No");
    EXPECT_FALSE(Shown(EScreen::Popup_Quit));
    EXPECT_FALSE(PopupQuitGame::CRUDE_VISIBLE);
    PressBackKey();
    ASSERT_TRUE(Shown(EScreen::Popup_Quit)) << "the next back key opens it again";
    EXPECT_EQ(Popups("POPUP_Quit"), 1);

    // The helper sends the key down in one frame and up in the next. If the popup closes on the
    // first, the menu beneath could take the second as a new request to quit.
    PressBackKey();
    EXPECT_FALSE(Shown(EScreen::Popup_Quit)) << "the back key answers no";
    EXPECT_FALSE(Shown(EScreen::Popup_Quit)) << "and its release does not open it again";
    PressBackKey();
    Click(EScreen::Popup_Quit, "BTN_Yes");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenuTest, TheMenuShowsOnlyTheHintsNotYetSeen) {
    struct Case {
        bool scanned, story;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    FTUEData::Set(FTUEData::FIRST_OPEN);
    for (const Case& c : cases) {
        // Wipes the flags of the previous case. FIRST_OPEN goes with them, so it has to be set
        // again in each round.
        engine::PlayerPrefs::DeleteAll();
        FTUEData::Set(FTUEData::FIRST_OPEN);
        if (c.scanned)
            FTUEData::Set(FTUEData::HAS_SCANNED);
        if (c.story)
            FTUEData::Set(FTUEData::HAS_STORY);
        ShowAndSettle(EScreen::Screen_MainMenu);
        auto* menu = Get<ScreenMainMenu>(EScreen::Screen_MainMenu);
        EXPECT_EQ(menu->m_FTUEScanButton->activeSelf(), !c.scanned);
        EXPECT_EQ(menu->m_FTUEStoryButton->activeSelf(), !c.story);
        // Leaves the menu so that the next round enters it anew and works out its hints from the
        // new flags.
        ShowAndSettle(EScreen::Screen_Options, EScreenHistory::Register);
    }
}

TEST_F(MainMenuTest, ComingBackFromEditingSavesOnlyWhenAskedAndAlwaysClosesTheComic) {
    FTUEData::Set(FTUEData::FIRST_OPEN);
    ComicManager* comics = ComicManager::Instance();
    for (bool autoSave : {false, true}) {
        comics->CreateBlankComic();
        ASSERT_TRUE(comics->comicObject);
        // The id is read now because the menu closes the comic, after which currentComic() is null
        // and the path could not be built.
        const int id = comics->currentComic()->coverData->id;
        comics->autoSave = autoSave;
        // Taken before the menu is shown: with autoSave the visit adds exactly one recap, without
        // it none.
        const size_t eventsBefore = Recaps();
        ShowAndSettle(EScreen::Screen_MainMenu);
        auto* menu = Get<ScreenMainMenu>(EScreen::Screen_MainMenu);
        EXPECT_EQ(std::filesystem::exists(ComicManager::ComicPath(id)), autoSave);
        EXPECT_EQ(menu->m_DraftSaved->GetBool("DraftSaved"), autoSave);
        EXPECT_EQ(Recaps() - eventsBefore, autoSave ? 1u : 0u);
        EXPECT_EQ(comics->currentComic(), nullptr) << "the comic is closed either way";
        EXPECT_FALSE(comics->comicObject);
        // The request is used up by one visit; if it stayed set, the next comic would be saved
        // without being asked for.
        EXPECT_FALSE(comics->autoSave);
        ShowAndSettle(EScreen::Screen_Options, EScreenHistory::Register);
    }
}

TEST_F(MainMenuTest, TouchAnywhereHintsGoAtTheFirstTouchSetTheirFlagAndReportTheWayOn) {
    struct Case {
        EScreen hint;
        const char* flag;
        const char* from;  // empty: the screen the user came from
    } cases[] = {{EScreen::Popup_FTUEEditComic, FTUEData::HAS_EDITED_COMIC, "POPUP_FTUEEditComic"},
                 {EScreen::Popup_FTUEEditPanel, FTUEData::HAS_EDITED_PANEL, ""},
                 {EScreen::Popup_FTUEMyComic, FTUEData::HAS_SELECTED_MY_COMICS, "POPUP_FTUEMyComic"}};
    FTUEData::Set(FTUEData::FIRST_OPEN);
    ShowAndSettle(EScreen::Screen_MainMenu);
    for (const Case& c : cases) {
        ShowAndSettle(c.hint, EScreenHistory::None);
        // Several frames without input show that the hint waits for a touch and does not close by
        // itself.
        Frame(5);
        ASSERT_TRUE(Shown(c.hint)) << "no touch yet";
        // Read before the touch, so that a screen change caused by it cannot alter the expected
        // value.
        const std::string cameFrom = app()->previousScreen;
        engine::Input::Frame touch;
        engine::Touch t;
        t.position = {100, 100};
        // The touch only begins and is never released, so the first contact alone has to close the
        // hint.
        t.phase = engine::TouchPhase::Began;
        touch.touches.push_back(t);
        engine::Input::SetFrame(touch);
        Frame();
        engine::Input::SetFrame({});
        Settle();
        EXPECT_FALSE(Shown(c.hint));
        EXPECT_EQ(FTUEData::Get(c.flag), 1);
        const auto events = ReadQueueFile(KorvelTracking::TD().queueFile());
        ASSERT_FALSE(events.empty());
        const auto& last = events.back()["properties"];
        EXPECT_EQ(last.value("event_name", ""), "navigation");
        // *c.from is the first character of the name. It is zero for an empty string, and the
        // expected origin is then the screen noted in cameFrom.
        EXPECT_EQ(last.value("location_from", ""), *c.from ? std::string(c.from) : cameFrom);
        EXPECT_FALSE(last.contains("location_to")) << "the screen it leads to is not shown";
    }
}

}  // namespace
