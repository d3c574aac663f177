// The first use of the app as a child meets it: hints that point at something let a tap on it through, the swipe
// hint waits for a page it can swipe to, a comic's thumbnail shows empty panels without the camera hint, and the
// story choice says when more stories wait below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/AppRun.h"

namespace {

using namespace e2e;

// The first start up to the editor of a new comic, whose first-time hint is showing.
const std::string kToTheEditorsHint = R"(wait screen Screen_MainMenu 20
wait screen Popup_FTUEHome
tap **/BTN_Button1
wait screen Screen_MainMenu
tap **/BTN_CreateComic
wait screen Screen_EditComic
wait screen Popup_FTUEEditComic
)";

TEST_F(AppRun, AHintLetsATapOnWhatItPointsAtThroughAndATapElsewhereOnlyClosesIt) {
    // "Tap here to take a photo!": the tap on the panel opens its camera; the panel editor's "Add a sticker!": the
    // tap on the sticker button opens the stickers.
    RunResult r = Run(kToTheEditorsHint + R"(tap **/BTN_Panel01
wait screen Popup_TakePicture 3
wait 1s
tap **/BTN_Camera
wait screen Popup_EditPanel
wait screen Popup_FTUEEditPanel
tap **/BTN_Sticker
wait screen Popup_EditPanel
wait 0.5s
expect text **/POPUP_EditPanel(Clone)/PNL_Content/TXT_Title Stickers
quit
)",
                      kScreensStillMissing, "--camera synthetic");
    EXPECT_EQ(r.status, 0) << r.output;

    // A tap beside the panel (on the back button) closes the hint and does nothing more.
    std::filesystem::remove_all(dir / "data");
    r = Run(kToTheEditorsHint + R"(tap **/BTN_Back
wait screen Screen_EditComic
wait 1s
expect missing **/POPUP_FTUEEditComic(Clone)
expect screen Screen_EditComic
quit
)",
            kScreensStillMissing, "--camera synthetic");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(AppRun, TheSwipeHintShowsOnlyWhereThereIsAPageToSwipeTo) {
    // Back from the layout editor on the new second page: the last one, nothing to swipe to.
    RunResult r = Run(kToTheEditorsHint + R"(tap **/TXT_PageCount
wait 1s
tap **/BTN_EditLayout
wait screen Screen_EditLayout
tap **/BTN_AddLayout
wait 0.6s
tap **/TOGGLE_Layout2
wait 0.6s
tap **/BTN_Confirm
wait screen Screen_EditComic
wait 1s
expect text **/TXT_PageCount 2/2
expect missing **/PNL_FTUE_Scroll
key left
wait 1s
expect text **/TXT_PageCount 1/2
expect active **/PNL_FTUE_Scroll
quit
)",
                      kScreensStillMissing, "--camera synthetic");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(AppRun, AThumbnailShowsEmptyPanelsWithoutTheCameraHint) {
    RunResult r = Run(kToTheEditorsHint + R"(tap **/TXT_PageCount
wait 1s
key escape
wait screen Popup_SaveComic 3
tap **/BTN_Yes
wait screen Screen_MainMenu
quit
)",
                      kScreensStillMissing, "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json list = nlohmann::json::parse(DumpFile(dir / "data" / "comics.dat"));
    ASSERT_EQ(list.size(), 1u);
    std::ofstream(dir / "thumb.b64") << list[0].at("image").get<std::string>();
    // FFmpeg reads the cover: the middle of its empty panel (where the camera icon of the editor sits), in grey.
    const std::string cmd = "base64 -d '" + (dir / "thumb.b64").string() + "' > '" + (dir / "thumb.png").string() +
                            "' && ffmpeg -v error -i '" + (dir / "thumb.png").string() +
                            "' -vf crop=iw*0.3:ih*0.16:iw*0.35:ih*0.52 -f rawvideo -pix_fmt gray '" +
                            (dir / "middle.gray").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string grey = ReadFile(dir / "middle.gray");
    ASSERT_FALSE(grey.empty());
    size_t dark = 0;
    for (unsigned char c : grey)
        dark += c < 100;
    EXPECT_EQ(dark, 0u) << "the camera icon's dark lines are drawn in the thumbnail";
}

TEST_F(AppRun, TheStoryChoiceShowsWhenMoreStoriesWaitBelow) {
    RunResult r = Run(R"(wait screen Screen_MainMenu 20
wait screen Popup_FTUEHome
tap **/BTN_Button1
wait screen Screen_MainMenu
tap **/BTN_StoryComic
wait screen Screen_SelectStory
wait 0.5s
expect active **/IMG_MoreStories
key tab
key shift+tab
key shift+tab
wait 0.5s
expect focus **/BTN_StoryCastleInTheClouds
expect missing **/IMG_MoreStories
quit
)",
                      kScreensStillMissing, "--camera synthetic");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
