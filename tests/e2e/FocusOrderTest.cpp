// The keyboard focus on each screen of the real app: the reading order Tab steps through, where the focus starts,
// and a popup that keeps it inside until it closes. A list ending in "..." is only the start of the screen's order
// (the rest is a long grid, or a part other screens may add buttons to).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/AppRun.h"

namespace {

using namespace e2e;

const std::string kWelcome = "wait screen Screen_MainMenu 20\nwait screen Popup_FTUEHome\n";
const std::string kMenu = kWelcome + "tap **/BTN_Button1\nwait screen Screen_MainMenu\n";
const std::string kEditor = kMenu +
                            "tap **/BTN_CreateComic\nwait screen Screen_EditComic\nwait screen Popup_FTUEEditComic\n"
                            "tap **/TXT_PageCount\nwait 1s\n";
const std::string kCamera = kEditor + "tap **/BTN_Panel01\nwait screen Popup_TakePicture\nwait 1s\n";
const std::string kPanel = kCamera +
                           "tap **/BTN_Camera\nwait screen Popup_EditPanel\nwait screen Popup_FTUEEditPanel\n"
                           "tap **/IMG_Hand\nwait screen Popup_EditPanel\nwait 0.5s\n";

struct Screen {
    const char* name;
    std::string route;         // from the first start to the screen, settled
    std::string order;         // the names Tab steps through
    std::string start;         // where the focus starts
    std::string afterStart{};  // the name Tab leads to from the start: in a popup, round to its first control
};

std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST_F(AppRun, EachScreenHasItsReadingOrderAndStartsOnItsMainAction) {
    const Screen screens[] = {
        {"the welcome popup", kWelcome + "wait 0.5s\n", "BTN_Close BTN_Button1 BTN_Button2", "BTN_Button1",
         "BTN_Button2"},
        {"the main menu", kMenu,
         "BTN_StoryComic BTN_CreateComic BTN_MyComics BTN_UnlockRewards BTN_Gallery BTN_Options", "BTN_CreateComic",
         "BTN_MyComics"},
        {"the quit question", kMenu + "key escape\nwait screen Popup_Quit\nwait 0.5s\n", "BTN_Close BTN_Yes BTN_No",
         "BTN_No", "BTN_Close"},
        {"the options", kMenu + "tap **/BTN_Options\nwait screen Screen_Options\nwait 0.5s\n",
         "BTN_Back SLD_Sound BTN_PreviousLanguage BTN_NextLanguage ...", "SLD_Sound"},
        {"the story choice", kMenu + "tap **/BTN_StoryComic\nwait screen Screen_SelectStory\nwait 0.5s\n",
         "BTN_Back BTN_StoryWelcomeToQuillmoor BTN_StoryRobotGarden BTN_StorySpecialDelivery BTN_StoryStormAtSea ...",
         "BTN_StoryWelcomeToQuillmoor", "BTN_StoryRobotGarden"},
        {"the gallery", kMenu + "tap **/BTN_Gallery\nwait screen Screen_UnlockGallery\nwait 0.5s\n",
         "BTN_Back BTN_UnlockName0 BTN_UnlockName1 BTN_UnlockName2 ...", "BTN_UnlockName0", "BTN_UnlockName1"},
        {"the comic editor", kEditor, "BTN_Back BTN_Panel01 BTN_EditLayout BTN_Music BTN_PreviewComic ...",
         "BTN_Panel01"},
        {"the music popup", kEditor + "tap **/BTN_Music\nwait screen Popup_Music\nwait 0.5s\n",
         "BTN_Back TOGGLE_MusicNone TOGGLE_MusicAdventure TOGGLE_MusicCat ...", "TOGGLE_MusicNone",
         "TOGGLE_MusicAdventure"},
        {"the layout editor", kEditor + "tap **/BTN_EditLayout\nwait screen Screen_EditLayout\nwait 0.5s\n",
         "BTN_BackGreen BTN_Confirm TOGGLE_Page0 BTN_AddLayout", "BTN_Confirm", "TOGGLE_Page0"},
        {"the camera popup", kCamera, "BTN_Back BTN_Camera ...", "BTN_Camera"},
        {"the panel editor", kPanel, "BTN_Back BTN_Camera BTN_Text BTN_Sound BTN_Filter BTN_Sticker BTN_Color ...",
         "BTN_Camera", "BTN_Text"},
        {"the sticker drawer", kPanel + "tap **/BTN_Sticker\nwait 1s\n",
         "BTN_Back BTN_Camera BTN_Text BTN_Sound BTN_Filter BTN_Sticker BTN_Color TOGGLE_NoSticker TOGGLE_Sticker1 "
         "TOGGLE_Sticker2 ...",
         "BTN_Sticker", "BTN_Color"},
        {"the save question", kEditor + "key escape\nwait screen Popup_SaveComic\nwait 0.5s\n",
         "BTN_No BTN_Cancel BTN_Yes", "BTN_Yes", "BTN_No"},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        std::string script = s.route + "expect order " + s.order + "\nexpect focus **/" + s.start +
                             "\nkey tab\nexpect focus **/" + s.start + "\n";
        if (!s.afterStart.empty())
            script += "key tab\nexpect focus **/" + s.afterStart + "\n";
        // A popup's whole order: Tab goes round it and comes back to the start, never to the screen below.
        const std::vector<std::string> order = Split(s.order);
        if (order.back() != "...") {
            for (size_t i = s.afterStart.empty() ? 0 : 1; i < order.size(); ++i)
                script += "key tab\n";
            script += "expect focus **/" + s.start + "\n";
        }
        std::filesystem::remove_all(dir / "data");
        RunResult r = Run(script + "quit\n", kScreensStillMissing, "--camera synthetic");
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(AppRun, TheFocusComesBackToWhereItWasWhenAScreenOrPopupCloses) {
    RunResult r = Run(kMenu + R"(key down
key down
key right
expect focus **/BTN_Options
key enter
wait screen Screen_Options
wait 0.5s
expect focus **/SLD_Sound
key escape
wait screen Screen_MainMenu
wait 0.5s
expect focus **/BTN_Options
key escape
wait screen Popup_Quit
wait 0.5s
expect focus **/BTN_No
key enter
wait screen Screen_MainMenu
wait 0.5s
expect focus **/BTN_Options
quit
)",
                      kScreensStillMissing, "--camera synthetic");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
