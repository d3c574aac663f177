/*
 * Keeps the app-wide settings in one lazily created state object and passes host events on to the
 * behaviours in the world. The two folders are worked out on first request and then remembered,
 * unless a setter gave them before.
 */
#include "platform/engine/Application.h"

#include <cstdlib>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
struct AppState {
    int targetFrameRate = 60;
    std::string version = QCM_VERSION;
    bool isEditor = false;
    bool quit = false;
    std::filesystem::path dataPath;
    std::filesystem::path contentPath;
};
// Created on the first call, so it can be used while other statics are still being initialised.
AppState& S() {
    static AppState s;
    return s;
}

// Variables that are set but empty count as unset; without any of them the folder lies under the
// current directory.
std::filesystem::path DefaultDataPath() {
    if (const char* d = std::getenv("QCM_DATA_DIR"); d && *d)
        return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::filesystem::path(x) / "quillmoor-comic-maker";
    if (const char* h = std::getenv("HOME"); h && *h) {
        return std::filesystem::path(h) / ".local" / "share" / "quillmoor-comic-maker";
    }
    return std::filesystem::current_path() / "quillmoor-comic-maker";
}
}  // namespace

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
const std::string& Application::version() {
    return S().version;
}
bool Application::isEditor() {
    return S().isEditor;
}
void Application::SetIsEditor(bool value) {
    S().isEditor = value;
}

void Application::Quit() {
    // Only raises a flag; the behaviours are told separately, through NotifyQuit.
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}

const std::filesystem::path& Application::persistentDataPath() {
    // An empty path means not yet worked out. Later changes to the environment have no effect
    // until the path is emptied by the setter or ResetState.
    if (S().dataPath.empty())
        S().dataPath = DefaultDataPath();
    return S().dataPath;
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
    S().dataPath = std::move(path);
}

const std::filesystem::path& Application::streamingAssetsPath() {
    if (S().contentPath.empty()) {
        const char* c = std::getenv("QCM_CONTENT_DIR");
        S().contentPath = c && *c ? std::filesystem::path(c) : std::filesystem::path(QCM_CONTENT_DIR);
    }
    return S().contentPath;
}
void Application::SetStreamingAssetsPath(std::filesystem::path path) {
    S().contentPath = std::move(path);
}

void Application::SendFocus(bool hasFocus) {
    World::Get().ForEachBehaviour([hasFocus](Behaviour* b) { b->OnApplicationFocus(hasFocus); });
}

void Application::SendPause(bool paused) {
    World::Get().ForEachBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Application::NotifyQuit() {
    World::Get().ForEachBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
}

void Application::ResetState() {
    // Also clears both folders, so the next request reads the environment again, and lowers the
    // quit flag.
    S() = AppState{};
}

}  // namespace engine
