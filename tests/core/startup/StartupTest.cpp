#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "analytics/KorvelTracking.h"
#include "app/AppContent.h"
#include "core/QuillmoorComicMakerApp.h"
#include "core/StartupServices.h"
#include "core/UnlockStateFile.h"
#include "events/EventManager.h"
#include "platform/analytics/AnalyticsConfig.h"
#include "platform/ar/MarkerDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextStyle.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/serialization/GraphBuilder.h"
#include "platform/serialization/Writer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"
#include "support/EngineTest.h"
#include "unlocks/UnlockCatalogue.h"
#include "unlocks/UnlockManager.h"

namespace {

namespace fs = std::filesystem;

// Adds nothing to BaseScreen; it only gives the test template a screen component that can be
// shown.
class StartScreen : public BaseScreen {};

class StartupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears the analytics variables so that settings in the shell running the tests cannot
        // change the result.
        for (const char* n : analytics::AnalyticsConfig::kEnvironment) {
            ::unsetenv(n);
        }
        engine::DeviceClock::SetFixed(1600000000);  // 2020-09-13: the 2020-06-01 units are released
        RegisterAppContent();
        // A start screen for the editor runs (the real main menu comes with its own screen later).
        engine::Resources::RegisterTemplate("SCREEN_TestScene", [] {
            engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>("root");
            root->AddComponent<ui::Canvas>();
            root->AddComponent<StartScreen>();
            return root;
        });
        // The hooks are static and outlive a test. They are emptied here and again in TearDown, so
        // that a lambda holding a reference to a finished test's local is not called later.
        StartupServices::isPermissionGranted = nullptr;
        StartupServices::startArSdk = nullptr;
        // The title scene's logo is an SVG with text. The font caches that decoding it fills are handed back at
        // exit only once text has been laid out, which a headless run without a renderer never does: lay out one
        // word, so that the leak checker of the sanitizer build sees them returned.
        graphics::TextLayout layout;
        graphics::TextStyle style;
        style.text = "Quillmoor";
        (void)layout.PreferredWidth(style);
    }
    void TearDown() override {
        // Ends the fixed time set in SetUp, so that later tests do not run in 2020.
        engine::DeviceClock::Set({});
        StartupServices::isPermissionGranted = nullptr;
        StartupServices::startArSdk = nullptr;
        // The language is shared by the whole process, and the Korean test changes it.
        localization::LocalizationManager::SetCurrentLanguage("English");
        EngineTest::TearDown();
    }

    fs::path DataFile() const { return dataDir / "qmccs.dat"; }

    // Start-up reports what is still missing (the main menu's screen, the comic manager); keep it off stderr.
    engine::Debug::Capture quiet;

    // Loads the launch scene; `beforeFinal` runs in the frame the main scene appears.
    QuillmoorComicMakerApp* Launch(const std::function<void()>& onMainLoaded = {}) {
        // This only asks for the scene; it is built as the frames below run.
        engine::SceneManager::LoadSceneAsync("Launch");
        EXPECT_TRUE(host.RunUntil([] { return QuillmoorComicMakerApp::IsInstantiated(); }, 5));
        QuillmoorComicMakerApp* app = QuillmoorComicMakerApp::Instance();
        // Runs as soon as the app exists and before any further frame, early enough for a listener
        // added here to hear the very first progress event.
        if (onMainLoaded)
            onMainLoaded();
        EXPECT_TRUE(host.RunUntil([app] { return app->startupDone(); }, 200));
        Frame(2);  // the title scene's unload completes
        return app;
    }

    // Reads the shipped catalogue afresh. It gives the values from before any stored state was
    // applied, independent of the map that UnlockManager holds and start-up changes.
    static std::shared_ptr<UnlockMap> Configured() {
        return UnlockCatalogue::Load(engine::Application::streamingAssetsPath());
    }
};

TEST_F(StartupTest, AFirstRunWritesTheUnlockStateAndCopiesTheMarkerDatabase) {
    engine::Debug::Capture log;
    QuillmoorComicMakerApp* app = Launch();
    ASSERT_TRUE(app->startupDone());

    ASSERT_TRUE(fs::exists(DataFile()));
    std::vector<SaveData> records = UnlockStateFile::Read(DataFile());
    ASSERT_EQ(records.size(), 41u);
    const auto& order = engine::Enum<EUnlocks>::Values();
    auto configured = Configured();
    for (size_t i = 0; i < records.size(); ++i) {
        // The file holds one record for each enum value, in the enum's own order, so position and
        // key must agree.
        EXPECT_EQ(records[i].unlock, order[i]);
        EXPECT_EQ(records[i].name, engine::Enum<EUnlocks>::Name(order[i]));
        // The test unit is open whatever the catalogue says; the others start as configured.
        const bool expected = order[i] == EUnlocks::UnlockNameTest ? true : (*configured)[order[i]].unlocked;
        EXPECT_EQ(records[i].isunlocked, expected) << records[i].name;
    }
    EXPECT_EQ(records[39].unlock, EUnlocks::NoUnlock);
    EXPECT_EQ(records[40].unlock, EUnlocks::UnlockNameTest);
    EXPECT_TRUE(records[40].isunlocked);

    for (const char* file : {"QuillmoorComicStudio.dat", "QuillmoorComicStudio.xml"}) {
        auto copied = engine::Files::ReadAll(dataDir / "markers" / file);
        auto original = engine::Files::ReadAll(engine::Application::streamingAssetsPath() / "markers" / file);
        // Stops here if either file could not be read, since the next line dereferences both
        // results.
        ASSERT_TRUE(copied && original) << file;
        EXPECT_EQ(*copied, *original) << file;
    }

    // Start-up ends on the main menu.
    EXPECT_TRUE(ScreenManager::Instance()->HaveScreen(EScreen::Screen_MainMenu));
    EXPECT_TRUE(UnlockManager::Instance()->unlockMap);
    EXPECT_TRUE((*UnlockManager::Instance()->unlockMap)[EUnlocks::UnlockNameTest].unlocked);
}

TEST_F(StartupTest, ScenesHandOverFromLaunchToMain) {
    engine::SceneManager::LoadSceneAsync("Launch");
    Frame();  // "Launch" is built; its launcher asks for "Main"
    ASSERT_NE(engine::SceneManager::GetSceneByName("Launch"), nullptr);
    Frame();  // "Main" is built; the launcher makes it active and unloads itself
    ASSERT_NE(engine::SceneManager::GetSceneByName("Main"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Main");
    Frame();
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Launch"), nullptr);
    QuillmoorComicMakerApp* app = QuillmoorComicMakerApp::Instance();
    ASSERT_TRUE(host.RunUntil([] { return engine::SceneManager::GetSceneByName("Title") != nullptr; }, 10));
    ASSERT_TRUE(host.RunUntil([app] { return app->startupDone(); }, 200));
    // The title scene goes once its loading view has faded out over the first screen.
    EXPECT_NE(engine::SceneManager::GetSceneByName("Title"), nullptr);
    EXPECT_TRUE(host.RunUntil([] { return engine::SceneManager::GetSceneByName("Title") == nullptr; }, 4));
    ASSERT_NE(engine::SceneManager::GetSceneByName("Main"), nullptr);
    EXPECT_TRUE(ScreenManager::IsInstantiated());
    EXPECT_TRUE(EventManager::IsInstantiated());
    EXPECT_NE(engine::GameObject::FindObjectOfType<SoundManager>(), nullptr);
}

TEST_F(StartupTest, ProgressStartsAtZeroAndStaysBelowOne) {
    host.SetFixedDelta(1.0f / 60.0f);  // frames as a window shows them
    std::vector<float> progress;
    std::vector<std::string> texts;
    auto watch = [&] {
        EventManager::Instance()->AddListener(
            EGlobalEvent::OnLoadingProgress, engine::Delegate<float>::Untargeted([&progress, &texts](float p) {
                progress.push_back(p);
                if (auto* loading = engine::GameObject::FindObjectOfType<ScreenLoading>()) {
                    texts.push_back(loading->m_LoadingText->text());
                }
            }));
    };
    Launch(watch);
    ASSERT_GE(progress.size(), 9u);
    EXPECT_EQ(progress.front(), 0.0f);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    for (float p : progress)
        EXPECT_LT(p, 1.0f);
    // The loading screen (told after this listener) shows the event before, from 0% up and never 100%.
    ASSERT_EQ(texts.size(), progress.size());
    EXPECT_EQ(texts.front(), "0%");
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], std::to_string(static_cast<int>(std::trunc(progress[i - 1] * 100.0f))) + "%");
        EXPECT_NE(texts[i], "100%");
    }
}

TEST_F(StartupTest, ADamagedUnlockStateFileIsSetAsideAndStartupCompletes) {
    const std::string garbage = "this is not an unlock-state file";
    // Written before Launch, because start-up reads the file on its way.
    engine::Files::WriteAtomic(DataFile(), garbage);
    // A unit released in the future, to see that availability is still worked out after the bad file.
    engine::Debug::Capture log;
    QuillmoorComicMakerApp* app = Launch();
    ASSERT_TRUE(app->startupDone());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "unlock-state file"));
    auto bad = engine::Files::ReadText(dataDir / "qmccs.dat.bad");
    ASSERT_TRUE(bad);
    // The damaged bytes are kept unchanged under the new name, and a complete fresh file takes the
    // old one.
    EXPECT_EQ(*bad, garbage);
    std::vector<SaveData> records = UnlockStateFile::Read(DataFile());
    EXPECT_EQ(records.size(), 41u);
    // The last record is the test unit, which is open in a fresh file.
    EXPECT_TRUE(records.back().isunlocked);
    // FixAvailability ran: units with a marker are released by the (fixed) clock.
    auto& map = *UnlockManager::Instance()->unlockMap;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        const Unlockable& u = map[key];
        // An index of -1 means that the unit has no marker, so the clock does not decide its
        // availability.
        if (u.emblemIndex == -1)
            continue;
        // The comparison is strict: a unit whose release time is exactly 1600000000 is not yet
        // available, while one from 2020-06-01 (1590969600) is.
        EXPECT_EQ(u.available, 1600000000 > static_cast<int64_t>(engine::ToInt(u.unlockEpochTime)))
            << engine::Enum<EUnlocks>::Name(key);
    }
}

TEST_F(StartupTest, ANamedPipeInPlaceOfTheUnlockStateFileIsSetAsideWithoutWaiting) {
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. Start-up
    // can finish only if it does not block on the file.
    ASSERT_EQ(::mkfifo(DataFile().c_str(), 0644), 0);
    engine::Debug::Capture log;
    QuillmoorComicMakerApp* app = Launch();
    ASSERT_TRUE(app->startupDone());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "named pipe"));
    // The pipe itself was moved, not copied: the set-aside entry is still a pipe.
    EXPECT_TRUE(fs::is_fifo(dataDir / "qmccs.dat.bad"));
    EXPECT_EQ(UnlockStateFile::Read(DataFile()).size(), 41u);
}

// A damaged unlock-state file whose usual set-aside name is held by folders.
struct TakenNames {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    int taken;           // names "qmccs.dat.bad", "qmccs.dat.bad.1" ... held by folders
    const char* keptAs;  // where the damaged file goes; nullptr: it stays in place
};

// Gives each row the full start-up fixture, so the set-aside rules are tested through a real
// launch.
class UnlockSetAsideTest : public StartupTest, public ::testing::WithParamInterface<TakenNames> {};

TEST_P(UnlockSetAsideTest, ADamagedFileIsNeverOverwrittenUnlessItWasSetAside) {
    const TakenNames& c = GetParam();
    const std::string garbage = "damaged unlock state";
    engine::Files::WriteAtomic(DataFile(), garbage);
    // The first name has no number. With taken = 1 only "qmccs.dat.bad" is held; with taken = 100
    // so are "qmccs.dat.bad.1" to "qmccs.dat.bad.99".
    for (int i = 0; i < c.taken; ++i)
        fs::create_directory(dataDir / (i == 0 ? std::string("qmccs.dat.bad") : "qmccs.dat.bad." + std::to_string(i)));
    engine::Debug::Capture log;
    QuillmoorComicMakerApp* app = Launch();
    ASSERT_TRUE(app->startupDone());
    if (c.keptAs) {
        // The damaged file went to the first free name, past the folder, and only then was a new
        // file written in its place.
        EXPECT_EQ(*engine::Files::ReadText(dataDir / c.keptAs), garbage);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("kept as ") + c.keptAs));
        EXPECT_EQ(UnlockStateFile::Read(DataFile()).size(), 41u);
    } else {
        // With no name free, the damaged file is the only copy of the user's state. Start-up still
        // completes, but must leave the file where it is.
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "nor set aside"));
        EXPECT_FALSE(log.Contains("kept as"));
        // Nothing writes over it, not even a later change of the unlock state.
        app->SaveDataFile();
        EXPECT_EQ(*engine::Files::ReadText(DataFile()), garbage);
    }
}

// One held name makes the search move on to ".1"; a hundred use up the names that start-up is
// willing to try.
INSTANTIATE_TEST_SUITE_P(Names, UnlockSetAsideTest,
                         ::testing::Values(TakenNames{"UsualNameIsAFolder", 1, "qmccs.dat.bad.1"},
                                           TakenNames{"EveryNameIsTaken", 100, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, AFileWithTheWrongRootTypeIsSetAsideToo) {
    // Builds a file that is well formed but whose root object is of another class. Reading it
    // fails on the type and not on broken bytes, a different path from the garbage text above.
    serialization::GraphBuilder b;
    auto other = serialization::GraphBuilder::Class("ComicFileData", std::string(serialization::kAppLibrary),
                                                    {{"fileName", serialization::TypeRef::String()}});
    // The root has to be set before Take() hands the graph over to the writer.
    b.graph().root = std::get<serialization::Ref>(b.Object(other, {b.String("comic_1.data")}));
    auto bytes = serialization::Writer::Write(b.Take());
    engine::Files::WriteAtomic(DataFile(), bytes);
    bool arStarted = false;
    // Grants the camera and refuses anything else, so marker recognition starts only if start-up
    // asks for exactly this permission.
    StartupServices::isPermissionGranted = [](const std::string& p) { return p == "android.permission.CAMERA"; };
    StartupServices::startArSdk = [&arStarted] { arStarted = true; };
    QuillmoorComicMakerApp* app = Launch();
    ASSERT_TRUE(app->startupDone());
    EXPECT_TRUE(fs::exists(dataDir / "qmccs.dat.bad"));
    EXPECT_EQ(UnlockStateFile::Read(DataFile()).size(), 41u);
    EXPECT_TRUE(arStarted);  // the steps after the bad file still ran
}

TEST_F(StartupTest, AStoredStateIsAppliedAndUnknownKeysAreSkipped) {
    auto configured = Configured();
    // Flip two units and name a unit the registry does not have.
    std::vector<SaveData> records;
    // Both stored values are the opposite of the configured ones, so a match after start-up can
    // only come from the file.
    records.push_back({EUnlocks::UnlockName3, "UnlockName3", !(*configured)[EUnlocks::UnlockName3].unlocked});
    // Placed between two known units on purpose: skipping it must not end the reading, or
    // UnlockName5 would keep its configured value.
    records.push_back({static_cast<EUnlocks>(777), "Gone", true});
    records.push_back({EUnlocks::UnlockName5, "UnlockName5", !(*configured)[EUnlocks::UnlockName5].unlocked});
    ASSERT_TRUE(UnlockStateFile::Write(DataFile(), records));
    Launch();
    auto& map = *UnlockManager::Instance()->unlockMap;
    EXPECT_EQ(map[EUnlocks::UnlockName3].unlocked, !(*configured)[EUnlocks::UnlockName3].unlocked);
    EXPECT_EQ(map[EUnlocks::UnlockName5].unlocked, !(*configured)[EUnlocks::UnlockName5].unlocked);
    // UnlockName4 is not in the file and keeps what the catalogue says.
    EXPECT_EQ(map[EUnlocks::UnlockName4].unlocked, (*configured)[EUnlocks::UnlockName4].unlocked);
    EXPECT_TRUE(map[EUnlocks::UnlockNameTest].unlocked);
    // Reading does not rewrite the file.
    EXPECT_EQ(UnlockStateFile::Read(DataFile()).size(), 3u);
}

TEST_F(StartupTest, InsideTheEditorTheStartScreenIsConfiguredAndTheFileIsLeftAlone) {
    // Set before Launch, since start-up behaves differently inside the editor: it takes the
    // configured start screen and leaves the data file alone.
    engine::Application::SetIsEditor(true);
    // The start screen is a field of the app object, which exists only once the launch scene has
    // handed over, so it is set in the callback.
    QuillmoorComicMakerApp* app =
        Launch([] { QuillmoorComicMakerApp::Instance()->m_StartScreen = EScreen::Screen_TestScene; });
    ASSERT_TRUE(app->startupDone());
    Frame(3);
    EXPECT_TRUE(ScreenManager::Instance()->HaveScreen(EScreen::Screen_TestScene));
    EXPECT_FALSE(fs::exists(DataFile()));
    auto history = ScreenManager::Instance()->History().HistoryList();
    // The start screen is the only entry: no main menu was opened before it.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].mScreenId, EScreen::Screen_TestScene);
    // The first screen came from nowhere.
    EXPECT_EQ(app->previousScreen, "SCREEN_TestScene");
}

TEST_F(StartupTest, AKoreanLanguageAtTheEndAsksForTheAsianFont) {
    bool switched = false;
    Launch([&switched] {
        // Another part (the options screen, say) changes the language while start-up runs.
        EventManager::Instance()->AddListener(
            EGlobalEvent::OnLoadingProgress, engine::Delegate<float>::Untargeted([&switched](float) {
                if (!switched) {
                    // The flag takes the result of the change, so a failed attempt is repeated at
                    // the next progress event and a successful one is not.
                    switched = localization::LocalizationManager::SetCurrentLanguage("KOREAN");
                }
            }));
    });
    // Checked first, because without a real change of language the font flag would prove nothing.
    ASSERT_TRUE(switched);
    EXPECT_TRUE(QuillmoorComicMakerApp::Instance()->asianFontRequired);
}

TEST_F(StartupTest, AnyOtherLanguageLeavesTheFontFlag) {
    QuillmoorComicMakerApp* app = Launch();
    // Confirms the starting point: the flag is off because the language is English, not because
    // none was chosen.
    EXPECT_EQ(localization::LocalizationManager::CurrentLanguage(), "English");
    EXPECT_FALSE(app->asianFontRequired);
}

TEST_F(StartupTest, WithoutCameraPermissionNoMarkerRecognitionStarts) {
    bool arStarted = false;
    // Refuses every permission. The start hook is still set, so if it is not called the refusal is
    // the cause.
    StartupServices::isPermissionGranted = [](const std::string&) { return false; };
    StartupServices::startArSdk = [&arStarted] { arStarted = true; };
    Launch();
    EXPECT_FALSE(arStarted);
}

TEST_F(StartupTest, AnOldMarkerCopyIsReplaced) {
    // A copy that already exists must not stop the copying, or an updated app would keep using its
    // old marker data.
    engine::Files::WriteAtomic(dataDir / "markers" / "QuillmoorComicStudio.xml", std::string("old"));
    Launch();
    auto copied = engine::Files::ReadAll(dataDir / "markers" / "QuillmoorComicStudio.xml");
    auto original =
        engine::Files::ReadAll(engine::Application::streamingAssetsPath() / "markers" / "QuillmoorComicStudio.xml");
    ASSERT_TRUE(copied && original);
    EXPECT_EQ(*copied, *original);
}

// A link in place of markers/ (or of the analytics folder) is refused: the copy never lands where it points, and
// the files there stay as they were.
TEST_F(StartupTest, LinkedFoldersInTheDataFolderAreRefusedAndWhatTheyPointAtStays) {
    const fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    fs::create_directories(outside);
    engine::Files::WriteAtomic(outside / "QuillmoorComicStudio.xml", std::string_view("a person's file"));
    fs::create_directory_symlink(outside, dataDir / "markers");
    fs::create_directory_symlink(outside, dataDir / "analytics");
    Launch();
    EXPECT_TRUE(quiet.Contains(engine::LogType::Warning, "The AR marker database is not copied")) << quiet.Text();
    EXPECT_TRUE(quiet.Contains(engine::LogType::Warning, "is a link")) << quiet.Text();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(outside))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"QuillmoorComicStudio.xml"});
    EXPECT_EQ(*engine::Files::ReadText(outside / "QuillmoorComicStudio.xml"), "a person's file");
    EXPECT_TRUE(fs::is_symlink(dataDir / "markers"));
    // The marker recognition does not read the database behind the link either.
    const ar::MarkerDatabase db = ar::MarkerDatabase::Load(dataDir / "markers", "QuillmoorComicStudio");
    EXPECT_TRUE(db.empty());
    fs::remove_all(outside);
}

TEST_F(StartupTest, SessionsFollowStartFocusAndQuit) {
    QuillmoorComicMakerApp* app = Launch();
    (void)app;
    auto& td = KorvelTracking::TD();
    const std::string first = td.GetGlobalSessionId();
    EXPECT_FALSE(first.empty());
    // The steps build on each other. Losing the focus begins a new session, the pause that follows
    // keeps that session, and quitting leaves no session id at all.
    engine::Application::SendFocus(false);
    const std::string second = td.GetGlobalSessionId();
    EXPECT_NE(second, first);
    engine::Application::SendPause(true);
    EXPECT_EQ(td.GetGlobalSessionId(), second);
    engine::Application::NotifyQuit();
    EXPECT_TRUE(td.GetGlobalSessionId().empty());
}

TEST_F(StartupTest, AResetEmptiesTheDeviceServices) {
    // Both hooks are filled first, so finding them empty afterwards shows that the reset cleared
    // them.
    StartupServices::isPermissionGranted = [](const std::string&) { return true; };
    StartupServices::startArSdk = [] {};
    engine::World::Get().Reset();
    EXPECT_FALSE(StartupServices::isPermissionGranted);
    EXPECT_FALSE(StartupServices::startArSdk);
}

}  // namespace
