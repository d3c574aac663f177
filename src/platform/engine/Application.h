#pragma once
// Application-wide services: frame rate, version, editor flag, quitting and the data folders.
#include <filesystem>
#include <string>

namespace engine {

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const std::string& version();
    // False in the shipped app; tests may set it to run the "inside the editor" paths.
    static bool isEditor();
    static void SetIsEditor(bool value);
    static bool isPlaying() { return true; }

    // Asks the host to end the app after this frame; OnApplicationQuit runs on every behaviour first.
    static void Quit();
    static bool quitRequested();

    // The data folder: $QCM_DATA_DIR, else $XDG_DATA_HOME/quillmoor-comic-maker, else ~/.local/share/...
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // The content folder (the streaming assets), as LocateContent finds it; the source tree's when it finds none.
    static const std::filesystem::path& streamingAssetsPath();
    // Where the content is: beside the program (its installed place, ../share/quillmoor-comic-maker from the
    // program's folder), else $QCM_CONTENT_DIR, else the source tree the program was built from. Empty, with
    // `error` naming every folder looked in, when none of them holds it.
    static std::filesystem::path LocateContent(std::string& error);
    static void SetStreamingAssetsPath(std::filesystem::path path);

    // The host reports focus and pause changes; every active behaviour is told.
    static void SendFocus(bool hasFocus);
    static void SendPause(bool paused);
    // The host calls this once before it ends the app: OnApplicationQuit on every active behaviour.
    static void NotifyQuit();
    // Back to the defaults (tests).
    static void ResetState();
};

}  // namespace engine
