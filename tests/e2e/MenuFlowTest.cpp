// Whole-app runs through the menus: first start, options and quitting.
#include <gtest/gtest.h>

#include "e2e/AppRun.h"

namespace {

using namespace e2e;

// In settings.txt each entry is a line of a letter, the key and the value, parted by tabs.
// Matching through the newline makes the value exact: a SoundVolume of 0.5 would not pass for 0.
TEST_F(AppRun, FromAnEmptyFolderThroughTheOptionsToTheQuitPopup) {
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "menus.txt"), kScreensStillMissing);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string settings = ReadFile(dir / "data" / "settings.txt");
    EXPECT_NE(settings.find("f\tSoundVolume\t0\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("i\tFirstOpened\t1\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("s\tLanguage\tEnglish\n"), std::string::npos) << settings;
    // The search is for the bare key, so HasScanned stored with whatever value fails the test.
    EXPECT_EQ(settings.find("HasScanned"), std::string::npos) << "the hints were reset";
}

TEST_F(AppRun, WithoutACameraTheMenuAsksForOneAndShowsNoFirstHint) {
    RunResult r =
        Run("wait screen Screen_MainMenu\nwait 1s\nexpect missing **/BTN_Button1\n"
            "tap **/BTN_CreateComic\nwait screen Popup_CameraRequired\ntap **/BTN_Okay\n"
            "wait screen Popup_SupportWebView\nexpect text **/TXT_Title Let's find a camera!\n"
            "tap **/BTN_Close\nwait screen Screen_MainMenu\nexpect missing **/BTN_Close\nquit\n",
            kScreensStillMissing, "--camera none");
    ASSERT_EQ(r.status, 0) << r.output;
    // FirstOpened must be absent altogether, not merely 0, because a run that never showed the
    // first hint must not record it as seen.
    EXPECT_EQ(ReadFile(dir / "data" / "settings.txt").find("FirstOpened"), std::string::npos);
}

}  // namespace
