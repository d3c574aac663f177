/*
 * Drives the options screen and the pages behind it the way a player does, by clicking named
 * buttons in a running menu. A typical test opens the options, changes a setting and then compares
 * the live state, such as the current language or sound volume, with what PlayerPrefs stored.
 * Language, preferences and the locale variables are shared process state, so tests that simulate
 * a restart or run a table of cases reset them by hand before each check. The last tests leave the
 * options screen and check the page files and the link component directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "menus/FTUEData.h"
#include "menus/LocalizedText.h"
#include "menus/MenuSettings.h"
#include "menus/MenuTestKit.h"
#include "menus/OpenHyperlink.h"
#include "menus/PageView.h"
#include "menus/ScreenEULA.h"
#include "menus/ScreenMainMenu.h"
#include "menus/ScreenOptions.h"
#include "platform/devices/LocalPage.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace {

using localization::LocalizationManager;
using menutest::MenuFixture;

class OptionsTest : public MenuFixture {
protected:
    // Sets the first-open mark before the main menu appears, then goes through the real button
    // instead of showing the options directly. The main menu is thus the screen that the back key
    // returns to. Tests that leave the options call this again and take the new pointer.
    ScreenOptions* OpenOptions() {
        FTUEData::Set(FTUEData::FIRST_OPEN);
        ShowAndSettle(EScreen::Screen_MainMenu);
        Click(EScreen::Screen_MainMenu, "BTN_Options");
        return Get<ScreenOptions>(EScreen::Screen_Options);
    }
};

// A step moves in the given direction to the next available entry, wrapping at both ends. With
// {true, false, true}, stepping from 0 by 1 passes over 1 and lands on 2. With only entry 0
// available, the search comes round to 0 again, and with none available the index stays put and a
// warning is logged.
TEST_F(OptionsTest, LanguageSteppingSkipsUnavailableEntriesWrapsAndStopsAfterOneRound) {
    ScreenOptions* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    // Each row needs one flag for every entry of LanguageList::Standard(), because the loop below
    // indexes the flags by the list's size. A language added to the list needs a further flag in
    // all rows.
    struct Case {
        std::vector<bool> available;
        int from, direction, expected;
    } cases[] = {
        {{true, true, true}, 0, 1, 1},   {{true, true, true}, 2, 1, 0},    {{true, false, true}, 0, 1, 2},
        {{true, true, false}, 1, 1, 0},  {{true, true, true}, 0, -1, 2},   {{false, true, true}, 1, -1, 2},
        {{true, false, false}, 0, 1, 0}, {{false, false, false}, 1, 1, 1}, {{false, false, false}, 2, -1, 2},
    };
    for (const Case& c : cases) {
        auto list = LanguageList::Standard();
        for (size_t i = 0; i < list.size(); ++i)
            list[i].available = c.available[i];
        // List and index are written straight into the screen, so a case doesn't depend on where
        // the previous one ended.
        options->m_LanguagesList = list;
        options->_languageIndex = c.from;
        engine::Debug::Capture log;
        options->StepLanguage(c.direction);
        EXPECT_EQ(options->LanguageIndex(), c.expected) << "from " << c.from << " by " << c.direction;
        const bool none = c.available == std::vector<bool>{false, false, false};
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "no language"), none);
        // With nothing available, the index still points at an entry that may not be chosen, so
        // there is no language to compare.
        if (!none) {
            EXPECT_EQ(LocalizationManager::CurrentLanguage(), list[static_cast<size_t>(c.expected)].setText);
        }
    }
}

TEST_F(OptionsTest, SwitchingToKoreanRelocalisesEveryShownTextOnThePlainPathAndSurvivesARestart) {
    ScreenOptions* options = OpenOptions();
    // English is the first entry of the list and Korean the last, so one step back wraps to Korean
    // and, further down, one step forward wraps to English.
    options->StepLanguage(-1);  // English -> Korean
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "Korean");
    EXPECT_TRUE(app()->asianFontRequired);
    int texts = 0;
    for (auto* text : options->gameObject()->GetComponentsInChildren<LocalizedText>(false)) {
        EXPECT_TRUE(text->UsesPlainPath()) << text->gameObject()->name;
        // Texts without a term have no translation to look up; for them only the drawing path is
        // checked.
        if (!text->Term().empty()) {
            EXPECT_EQ(text->text(), LocalizationManager::GetTranslation(text->Term()));
            ++texts;
        }
    }
    // A lower bound, so that the loop can't pass by finding no translated texts at all.
    EXPECT_GE(texts, 8);
    EXPECT_EQ(options->m_CurrentLanguage->text(), "한국어");
    EXPECT_EQ(engine::PlayerPrefs::GetString(MenuSettings::LANGUAGE), "Korean");

    // A restart starts in English; the menu chooses the remembered language again.
    app()->asianFontRequired = false;
    // Only the state in memory is put back; the stored preference stays. The main menu therefore
    // has to read "Korean" from it and set the font flag again by itself.
    LocalizationManager::SetCurrentLanguage("English");
    ShowAndSettle(EScreen::Screen_MainMenu);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Korean");
    EXPECT_TRUE(app()->asianFontRequired);
    for (auto* text : Get(EScreen::Screen_MainMenu)->gameObject()->GetComponentsInChildren<LocalizedText>(false))
        EXPECT_TRUE(text->UsesPlainPath()) << text->gameObject()->name;

    Click(EScreen::Screen_MainMenu, "BTN_Options");
    Get<ScreenOptions>(EScreen::Screen_Options)->StepLanguage(1);  // Korean -> English
    EXPECT_FALSE(app()->asianFontRequired);
    EXPECT_FALSE(Get<ScreenOptions>(EScreen::Screen_Options)->m_CurrentLanguage->UsesPlainPath());
}

// The first variable that isn't empty decides, in the order LC_ALL, LC_MESSAGES, LANG. "ko_KR" in
// LC_MESSAGES beats "fr_CA" in LANG. The region and suffix don't matter: "fr_BE@euro" is French. A
// locale without a translation gives English and doesn't fall through, so "C.UTF-8" in LC_ALL
// hides "fr_FR" in LANG.
TEST_F(OptionsTest, TheFirstStartSpeaksTheDesktopsLanguageUntilTheChildChoosesOne) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    };
    const Case cases[] = {
        {"", "", "fr_FR.UTF-8", "French"},
        {"", "", "ko_KR.UTF-8", "Korean"},
        {"", "ko_KR", "fr_CA", "Korean"},
        {"fr_BE@euro", "", "ko_KR", "French"},
        {"", "", "de_DE.UTF-8", "English"},
        {"C.UTF-8", "", "fr_FR", "English"},
        {"", "", "", "English"},
    };
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.lcAll, 1);
        ::setenv("LC_MESSAGES", c.lcMessages, 1);
        ::setenv("LANG", c.lang, 1);
        // Both values are reset in each round, or the Korean left by one case could hide a failure
        // in the next.
        LocalizationManager::SetCurrentLanguage("English");
        app()->asianFontRequired = false;
        MenuSettings::RestoreLanguage();
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.language)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
        EXPECT_EQ(app()->asianFontRequired, std::string(c.language) == "Korean") << c.lang;
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(MenuSettings::LANGUAGE)) << "the desktop's language is not remembered";
    }
    // The child's choice wins over the desktop's.
    MenuSettings::ChooseLanguage(LanguageList::Standard()[0]);
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    // The last case left LC_ALL and LC_MESSAGES empty, so LANG alone would now give Korean. Only
    // the stored choice can keep it English.
    MenuSettings::RestoreLanguage();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    // The environment belongs to the whole process and outlives the fixture. LC_ALL ends as
    // "C.UTF-8", which gives English in the table above, so later tests don't depend on the
    // machine's locale.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        ::unsetenv(variable);
    ::setenv("LC_ALL", "C.UTF-8", 1);
}

TEST_F(OptionsTest, TheSliderStoresTheVolumeAtOnce) {
    ScreenOptions* options = OpenOptions();
    EXPECT_FLOAT_EQ(options->m_SoundSlider->value(), SoundManager::DEFAULT_SOUND_VOLUME);
    options->m_SoundSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SoundManager::PREF_SOUND), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->soundVolume(), 0.25f);
    options->m_SoundSlider->SetValue(0);
    // The fallback of -1 tells a stored 0 from a missing key: silence is a real setting and must
    // not turn back into the default volume.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SoundManager::PREF_SOUND, -1), 0);
}

TEST_F(OptionsTest, TheReadAloudSwitchIsOnAtFirstAndRemembersItsSetting) {
    ScreenOptions* options = OpenOptions();
    ASSERT_TRUE(options->m_ReadAloud);
    EXPECT_TRUE(options->m_ReadAloud->isOn());
    EXPECT_TRUE(SoundManager::readAloud());
    options->m_ReadAloud->SetIsOn(false);
    EXPECT_FALSE(SoundManager::readAloud());
    // Again -1 is the fallback, so a 0 here proves that "off" was written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundManager::PREF_READ_ALOUD, -1), 0);
    // Shown again, the options show what was chosen.
    ShowAndSettle(EScreen::Screen_MainMenu);
    options = OpenOptions();
    EXPECT_FALSE(options->m_ReadAloud->isOn());
    options->m_ReadAloud->SetIsOn(true);
    EXPECT_TRUE(SoundManager::readAloud());
}

TEST_F(OptionsTest, TheTutorialResetBringsBackEveryHintButTheHomeHint) {
    for (const char* key : FTUEData::TUTORIAL_KEYS)
        FTUEData::Set(key);
    // Any recognisable number would do; it has to come through the reset unchanged.
    engine::PlayerPrefs::SetInt(FTUEData::RENDER_COUNT, 7);
    ScreenOptions* options = OpenOptions();
    Click(EScreen::Screen_Options, "BTN_ResetTutorial");
    for (const char* key : FTUEData::TUTORIAL_KEYS)
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
    // The reset must clear every tutorial key yet keep this mark, so FIRST_OPEN has to stay out of
    // TUTORIAL_KEYS.
    EXPECT_EQ(FTUEData::Get(FTUEData::FIRST_OPEN), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FTUEData::RENDER_COUNT), 7);
    EXPECT_TRUE(options->m_ResetNotice->activeSelf());

    PressBackKey();
    ASSERT_TRUE(Shown(EScreen::Screen_MainMenu));
    auto* menu = Get<ScreenMainMenu>(EScreen::Screen_MainMenu);
    EXPECT_TRUE(menu->m_FTUEScanButton->activeSelf());
    EXPECT_TRUE(menu->m_FTUEStoryButton->activeSelf());
    // Gives the menu time to bring up the home hint, so that its absence means something.
    host.RunSeconds(2);
    EXPECT_FALSE(Shown(EScreen::Popup_FTUEHome));
}

// Each case plants one bad line in a fresh settings file. Numbers outside the range are clamped, 7
// to 1 and -2 to 0, while a value of the wrong type falls back to the default. In all cases the
// menu must still open, with a warning but no error.
TEST_F(OptionsTest, BadSettingsAreMendedWithAWarningAndNeverStopTheMenu) {
    // A settings line is a type letter, a name and a value, separated by tabs; some rows pair a
    // known name with the wrong letter.
    struct Case {
        const char* line;  // one line of the settings file
        float volume;      // the volume afterwards
        const char* warning;
    } cases[] = {
        {"f\tSoundVolume\t7", 1.0f, "outside 0 to 1"},
        {"f\tSoundVolume\t-2", 0.0f, "outside 0 to 1"},
        {"s\tSoundVolume\tloud", SoundManager::DEFAULT_SOUND_VOLUME, "not a number"},
        {"s\tLanguage\txx", SoundManager::DEFAULT_SOUND_VOLUME, "the language \"xx\" is not offered"},
        {"i\tLanguage\t3", SoundManager::DEFAULT_SOUND_VOLUME, "is not offered"},
        {"s\tHasScanned\tyes", SoundManager::DEFAULT_SOUND_VOLUME, "\"HasScanned\" is not a whole number"},
    };
    for (const Case& c : cases) {
        engine::PlayerPrefs::DeleteAll();
        { std::ofstream(dataDir / "settings.txt") << "i\tFirstOpened\t1\n" << c.line << "\n"; }
        engine::PlayerPrefs::UseFile(dataDir / "settings.txt");
        // Capturing starts before the menu is shown, because the warnings are expected by the time
        // it has settled.
        engine::Debug::Capture log;
        ShowAndSettle(EScreen::Screen_MainMenu);
        ASSERT_TRUE(Shown(EScreen::Screen_MainMenu)) << c.line;
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning)) << c.line << "\n" << log.Text();
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << log.Text();
        EXPECT_NEAR(engine::PlayerPrefs::GetFloat(SoundManager::PREF_SOUND, SoundManager::DEFAULT_SOUND_VOLUME),
                    c.volume, 1e-6)
            << c.line;
        EXPECT_NEAR(SoundManager::Instance()->soundVolume(), c.volume, 1e-6) << c.line;
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English") << c.line;
        // The unusable value is dropped from the preferences, not just ignored when read.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(FTUEData::HAS_SCANNED)) << c.line;
        // Moves off the main menu, so that the next round shows it afresh with its own settings.
        ShowAndSettle(EScreen::Screen_Options, EScreenHistory::Register);
    }
}

TEST_F(OptionsTest, LegalAndSupportPagesScrollInTheChildsLanguageAndCloseByTheirOwnButton) {
    OpenOptions();
    Click(EScreen::Screen_Options, "BTN_Privacy");
    ASSERT_TRUE(Shown(EScreen::Screen_PrivacyPolicy));
    auto* page = Get(EScreen::Screen_PrivacyPolicy)->GetComponentInChildren<PageView>();
    EXPECT_GT(page->blockCount(), 5);
    EXPECT_EQ(page->m_Title->text(), "Privacy Policy");
    // The language changes while the page is open, and the title must follow without the page
    // being opened again. The clicks below still work in French because they find buttons by
    // object name, not by label.
    LocalizationManager::SetCurrentLanguage("French");
    EXPECT_EQ(page->m_Title->text(), "Politique de confidentialité") << "the page follows the language";
    Click(EScreen::Screen_PrivacyPolicy, "BTN_Close");
    EXPECT_FALSE(Shown(EScreen::Screen_PrivacyPolicy));
    ASSERT_TRUE(Shown(EScreen::Screen_Options)) << "the close button steps back";

    Click(EScreen::Screen_Options, "BTN_Support");
    // Confirming swaps one popup for another: the question closes and the support page opens over
    // the same options screen.
    Click(EScreen::Popup_Support, "BTN_Yes");
    EXPECT_FALSE(Shown(EScreen::Popup_Support));
    ASSERT_TRUE(Shown(EScreen::Popup_SupportWebView));
    Click(EScreen::Popup_SupportWebView, "BTN_Close");
    EXPECT_FALSE(Shown(EScreen::Popup_SupportWebView));
    EXPECT_TRUE(Shown(EScreen::Screen_Options)) << "the options stay under the closed support pages";

    Click(EScreen::Screen_Options, "BTN_EULA");
    ASSERT_TRUE(Shown(EScreen::Screen_EULA));
    // The screen holds the texts for both platforms, and exactly the Android one may be active.
    EXPECT_TRUE(Get<ScreenEULA>(EScreen::Screen_EULA)->m_AndroidEULA->activeSelf());
    EXPECT_FALSE(Get<ScreenEULA>(EScreen::Screen_EULA)->m_IOSEULA->activeSelf());
    PressBackKey();
    EXPECT_TRUE(Shown(EScreen::Screen_Options));
}

TEST_F(OptionsTest, EveryPageTheAppShowsIsWrittenInEachOfItsLanguages) {
    for (const char* page : {"licence", "privacy", "support", "camera-help"}) {
        for (const char* code : {"en", "fr", "ko"}) {
            const auto file =
                engine::Application::streamingAssetsPath() / "pages" / (std::string(page) + "." + code + ".txt");
            // The exact file, such as "privacy.fr.txt", is looked for as well as loaded, so the
            // result doesn't rest on how Load chooses a file.
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            auto loaded = devices::LocalPage::Load(page, code);
            ASSERT_TRUE(loaded) << file;
            EXPECT_FALSE(loaded->title.empty()) << file;
            EXPECT_GE(loaded->blocks.size(), 4u) << file;
        }
    }
}

TEST_F(OptionsTest, RichTextLinksAreKnownByUniqueNames) {
    auto make = [](std::vector<OpenHyperlink::LinkAndURL> links) {
        engine::GameObject* go = engine::GameObject::CreateWith<ui::RectTransform>("TXT_Links");
        // The object stays inactive until its links are filled in, so the component becomes active
        // with the complete list and can check it for duplicates then.
        go->SetActive(false);
        go->AddComponent<ui::RichText>();
        go->AddComponent<OpenHyperlink>()->links = std::move(links);
        go->SetActive(true);
        return go->GetComponent<OpenHyperlink>();
    };
    OpenHyperlink* links = make({{"privacy", "local:privacy"}, {"help", "local:support"}});
    EXPECT_EQ(links->UrlOf("help"), "local:support");
    // An unknown name gives an empty string, not an error.
    EXPECT_EQ(links->UrlOf("nowhere"), "");
    engine::Debug::Capture log;
    make({{"help", "a"}, {"help", "b"}});
    EXPECT_TRUE(log.Contains("listed twice")) << log.Text();
}

}  // namespace
