#pragma once
// The app root. Its start-up frame task brings the app from a cold start to the first screen: it loads the title
// scene with its loading view, copies the AR marker database into the data folder, shows loading progress until
// the app's first second has passed, asks for the first screen (which comes in while the loading view fades out),
// creates the sound and comic managers, and applies the unlock-state file ("qmccs.dat") to the unlock registry. It also
// holds the few app-wide values other parts read and write.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "comic/StickerLibrary.h"
#include "core/MonoSingleton.h"
#include "platform/engine/FolderHandle.h"
#include "platform/engine/Task.h"
#include "platform/engine/WebRequest.h"
#include "screens/EScreen.h"

class QuillmoorComicMakerApp : public MonoSingleton<QuillmoorComicMakerApp> {
public:
    static constexpr const char* DATA_FILE = "qmccs.dat";
    // Sub-folder of the AR marker database, the same in the content and the data folder.
    static constexpr const char* MARKER_FOLDER = "markers";
    static constexpr const char* CAMERA_PERMISSION = "android.permission.CAMERA";
    // How long the loading lasts, counted in game time from the app's start.
    static constexpr float LOADING_SECONDS = 1.0f;

    QuillmoorComicMakerApp() = default;
    QuillmoorComicMakerApp(const QuillmoorComicMakerApp& other) = default;

    std::shared_ptr<const StickerLibrary> m_StickerLibrary;  // handed to the sticker library at start-up
    std::string previousScreen;       // the last full screen shown, by template name (navigation analytics)
    float previousScreenTime = 0.0f;  // engine time of the last screen or popup initialisation
    bool asianFontRequired = false;   // the current language needs the fallback font
    EScreen m_StartScreen = EScreen::Screen_MainMenu;  // first screen when running inside the editor
    bool hasShownRemaining = false;                    // kept for the rendering and reward flow
    bool m_RunStartup = true;  // off only where a root is wanted without the start-up (tools, tests)

    void Init() override;
    engine::Task<> StartApplication();
    // True once the start-up task has run its final step.
    bool startupDone() const { return mStartupDone; }

    // Writes every byte of a finished download to the file `name` of `folder`, replacing the file.
    static bool Save(const engine::WebRequest& download, const engine::FolderHandle& folder, std::string_view name);

    // Unlock registry and unlock-state file.
    void ClearData();
    void FixAvailability();
    void LoadDataFile();
    void SaveDataFile();
    static std::filesystem::path DataFilePath();

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Copies the database over a few frames, calling `aEachFrame` after each wait.
    engine::Task<> CopyMarkerDatabase(std::function<void()> aEachFrame);
    void FinishStartup();
    engine::Task<> DismissTitle();

    bool mStartupDone = false;
    // The unlock-state file on disk could not be read nor set aside: it is kept as it is and never overwritten.
    bool mKeepDataFile = false;
};
