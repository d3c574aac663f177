#include "core/QuillmoorComicMakerApp.h"

#include <algorithm>
#include <cctype>

#include "analytics/KorvelTracking.h"
#include "comic/Library.h"
#include "core/StartupServices.h"
#include "core/UnlockStateFile.h"
#include "events/EventManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Files.h"
#include "platform/engine/FolderHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenManager.h"
#include "unlocks/UnlockManager.h"

namespace {

// Runs one step of the final start-up phase; a failing step is reported and the next one still runs, so that
// nothing in the data folder can keep the app from its first screen.
template <class F>
void Step(const char* what, F&& f) {
    // Only exceptions derived from std::exception are held here; anything else leaves Step, and
    // the steps after it do not run.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Start-up: ") + what + " failed: " + e.what());
    }
}

const char* const kMarkerFiles[] = {"QuillmoorComicStudio.dat", "QuillmoorComicStudio.xml"};

}  // namespace

// The base class calls this once per class, from Awake or from the first Instance() call, so a
// duplicate root starts no second task. m_RunStartup is read at that moment only.
void QuillmoorComicMakerApp::Init() {
    if (m_RunStartup)
        StartCoroutine(StartApplication());
}

engine::Task<> QuillmoorComicMakerApp::StartApplication() {
    co_await engine::NextFrame();

    KorvelTracking::OnRuntimeInitialization();
    KorvelTracking::TD().StartGlobalSession();
    engine::AsyncOperationPtr title;
    Step("loading the title scene",
         [&] { title = engine::SceneManager::LoadSceneAsync("Title", engine::LoadSceneMode::Additive); });
    if (title)
        co_await *title;

    Step("choosing the language", [] {
        localization::LocalizationManager::EnsureLoaded();
        localization::LocalizationManager::SetCurrentLanguage("English");
    });
    if (m_StickerLibrary)
        Library::Init(m_StickerLibrary);

    // The app's first second is the loading: its view loading and the copying of the marker database are part of
    // it, and the bar moves while the database is copied, so that the first screen comes in as the second ends.
    float reported = -1.0f;
    auto elapsed = [] { return float(engine::Time::timeAsDouble()) / LOADING_SECONDS; };
    auto report = [&reported](float progress) {
        if (progress <= reported || progress >= 1.0f)
            return;
        reported = progress;
        Step("reporting progress", [progress] {
            EventManager::Instance()->Dispatch(EGlobalEvent::OnLoadingProgress, EventParams{progress});
        });
    };
    report(0.0f);
    co_await CopyMarkerDatabase([&] { report(elapsed()); });
    while (elapsed() < 1.0f) {
        report(elapsed());
        co_await engine::NextFrame();
    }

    FinishStartup();
}

engine::Task<> QuillmoorComicMakerApp::DismissTitle() {
    // The loading view fades out while the first screen comes in, then its scene goes.
    if (auto* loading = engine::GameObject::FindObjectOfType<ScreenLoading>())
        co_await loading->FadeOut(ScreenLoading::FADE_SECONDS);
    Step("unloading the title scene", [] {
        if (engine::SceneManager::GetSceneByName("Title"))
            engine::SceneManager::UnloadSceneAsync("Title");
    });
}

engine::Task<> QuillmoorComicMakerApp::CopyMarkerDatabase(std::function<void()> aEachFrame) {
    const std::filesystem::path from = engine::Application::streamingAssetsPath() / MARKER_FOLDER;
    std::string why;
    // A link in place of the folder would lead the copy outside the data folder: it is refused instead.
    const engine::FolderHandle to =
        engine::FolderHandle::Open(engine::Application::persistentDataPath() / MARKER_FOLDER, true, why);
    if (!to) {
        engine::Debug::LogWarning("The AR marker database is not copied: " + why + ".");
        co_return;
    }
    for (const char* file : kMarkerFiles) {
        auto request = engine::WebRequest::Get((from / file).string());
        co_await *request->SendWebRequest();
        aEachFrame();
        // A package without the file must not wipe a good earlier copy with nothing.
        if (request->result() == engine::WebRequest::Result::Success) {
            Save(*request, to, file);
        } else {
            engine::Debug::LogError("The AR marker database could not be copied: " + request->error());
        }
        co_await engine::EndOfFrame();
        aEachFrame();
    }
}

void QuillmoorComicMakerApp::FinishStartup() {
    const bool editor = engine::Application::isEditor();
    Step("showing the first screen", [&] {
        ScreenManager::Instance()->Show(editor ? m_StartScreen : EScreen::Screen_MainMenu,
                                        EScreenHistory::ClearAndRegister, false);
    });
    StartCoroutine(DismissTitle());
    for (const char* path : {"SoundManager", "ComicManager"}) {
        Step(path, [path] {
            if (engine::GameObject* t = engine::Resources::Load<engine::GameObject>(path))
                engine::Object::Instantiate(t);
        });
    }
    Step("preparing the unlock state", [this] { ClearData(); });
    engine::Resources::UnloadUnusedAssets();
    if (!editor)
        Step("reading the unlock state", [this] { LoadDataFile(); });
    Step("releasing content", [this] { FixAvailability(); });
    Step("starting the marker recognition", [] {
        if (StartupServices::isPermissionGranted && StartupServices::isPermissionGranted(CAMERA_PERMISSION) &&
            StartupServices::startArSdk) {
            StartupServices::startArSdk();
        }
    });
    Step("choosing the font", [this] {
        std::string language = localization::LocalizationManager::CurrentLanguage();
        std::transform(language.begin(), language.end(), language.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (language == "korean")
            asianFontRequired = true;
    });
    mStartupDone = true;
}

bool QuillmoorComicMakerApp::Save(const engine::WebRequest& download, const engine::FolderHandle& folder,
                                  std::string_view name) {
    return engine::Files::WriteAtomic(folder, name, std::span<const uint8_t>(download.data()));
}

std::filesystem::path QuillmoorComicMakerApp::DataFilePath() {
    return engine::Application::persistentDataPath() / DATA_FILE;
}

// Unlocks UnlockNameTest and leaves the other flags as they are, although each key is looked up on
// the way.
void QuillmoorComicMakerApp::ClearData() {
    UnlockManager* unlocks = UnlockManager::Instance();
    if (!unlocks || !unlocks->unlockMap)
        return;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        Unlockable& unit = (*unlocks->unlockMap)[key];
        if (key == EUnlocks::UnlockNameTest)
            unit.unlocked = true;
    }
}

void QuillmoorComicMakerApp::LoadDataFile() {
    const std::filesystem::path path = DataFilePath();
    std::error_code ec;
    // On a first run the registry's state is written and then read back, so both cases go on along
    // the same path. If that write fails, the read throws and the handler below takes over.
    if (!std::filesystem::exists(path, ec))
        SaveDataFile();

    std::vector<SaveData> records;
    try {
        records = UnlockStateFile::Read(path);
    } catch (const std::exception& e) {
        // A file we cannot use must not stop the app: keep it for a person to look at, and start from what the
        // registry holds now. A file that cannot be moved aside is never overwritten.
        const std::string why = std::string("The unlock-state file cannot be read (") + e.what() + ")";
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // something at this path and is set aside instead of being written over.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            engine::Debug::LogError(why + "; a fresh one is written.");
            SaveDataFile();
        } else if (auto kept = engine::Files::SetAside(path)) {
            engine::Debug::LogError(why + "; it is kept as " + kept->filename().string() +
                                    " and a fresh one is written.");
            SaveDataFile();
        } else {
            mKeepDataFile = true;
            engine::Debug::LogError(why + " nor set aside; it is left as it is and unlocks are kept in memory only.");
        }
        return;
    }
    UnlockManager* unlocks = UnlockManager::Instance();
    if (!unlocks || !unlocks->unlockMap)
        return;
    // Records are matched by enum value, not by name. If a unit occurs twice the later record
    // wins, and a unit without a record keeps its present flag.
    for (const SaveData& record : records) {
        try {
            (*unlocks->unlockMap)[record.unlock].unlocked = record.isunlocked;
        } catch (const std::exception&) {
            // A record for a unit the registry does not have: the others still apply.
        }
    }
}

void QuillmoorComicMakerApp::SaveDataFile() {
    if (mKeepDataFile)
        return;
    UnlockManager* unlocks = UnlockManager::Instance();
    if (!unlocks || !unlocks->unlockMap) {
        engine::Debug::LogError("The unlock-state file cannot be written: the unlock registry has no units.");
        return;
    }
    std::vector<SaveData> records;
    try {
        for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
            SaveData r;
            r.name = engine::Enum<EUnlocks>::Name(key);
            r.isunlocked = (*unlocks->unlockMap)[key].unlocked;
            r.unlock = key;
            records.push_back(std::move(r));
        }
    } catch (const std::exception& e) {
        // A registry without every unit is a configuration error; the file on disk stays as it was.
        engine::Debug::LogError(std::string("The unlock-state file cannot be written: ") + e.what());
        return;
    }
    UnlockStateFile::Write(DataFilePath(), records);
}

void QuillmoorComicMakerApp::FixAvailability() {
    UnlockManager* unlocks = UnlockManager::Instance();
    if (!unlocks || !unlocks->unlockMap)
        return;
    UnlockManager::UpdateAvailability(*unlocks->unlockMap, engine::DeviceClock::LocalNowSeconds());
}

void QuillmoorComicMakerApp::OnApplicationFocus(bool hasFocus) {
    (void)hasFocus;
    KorvelTracking::OnRuntimeInitialization();
    KorvelTracking::TD().StartGlobalSession();
}

void QuillmoorComicMakerApp::OnApplicationPause(bool paused) {
    (void)paused;
}

void QuillmoorComicMakerApp::OnApplicationQuit() {
    // Quitting can come before the start-up task has got past its first frame, so the tracking is
    // initialised here too before TD() is used.
    KorvelTracking::OnRuntimeInitialization();
    KorvelTracking::TD().EndGlobalSession();
}
