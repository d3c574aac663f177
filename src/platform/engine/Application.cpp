/*
 * Keeps the app-wide settings in one process-wide state object and passes host events on to the
 * behaviours in the World. The two folder paths are worked out on first request and then kept, so
 * later changes to the environment have no effect until the state is reset or a path is set.
 * Quitting takes two steps: Quit only raises a flag that the host polls through quitRequested, and
 * NotifyQuit is what tells the behaviours.
 */
#include "platform/engine/Application.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
// An empty dataPath or contentPath means "not worked out yet"; the getters fill it in.
struct AppState {
    int targetFrameRate = 60;
    std::string version = QCM_VERSION;
    bool isEditor = false;
    bool quit = false;
    std::filesystem::path dataPath;
    std::filesystem::path contentPath;
};
// Built on first use, so it is ready even for a call made during static initialisation.
AppState& S() {
    static AppState s;
    return s;
}

// A variable that is set but empty counts as unset, and the next choice is tried.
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

// A folder holds the content when its catalogues are there.
bool HoldsContent(const std::filesystem::path& folder) {
    // With an error code, a folder that cannot be examined counts as holding no content instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_directory(folder / "catalogues", ec);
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
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}

// The reference points into the shared state, so it shows a later SetPersistentDataPath or
// ResetState; copy the path to keep the old value.
const std::filesystem::path& Application::persistentDataPath() {
    if (S().dataPath.empty())
        S().dataPath = DefaultDataPath();
    return S().dataPath;
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
    S().dataPath = std::move(path);
}

const std::filesystem::path& Application::streamingAssetsPath() {
    if (S().contentPath.empty()) {
        std::string error;
        S().contentPath = LocateContent(error);
        // Even when no folder qualifies, callers get a non-empty path; the reason is dropped here,
        // so call LocateContent to obtain it.
        if (S().contentPath.empty())
            S().contentPath = QCM_CONTENT_DIR;
    }
    return S().contentPath;
}

// Tries the candidates in order of priority and returns the first that holds the catalogues. The
// returned path tells success from failure, not `error`, which may already list folders passed
// over before the match.
std::filesystem::path Application::LocateContent(std::string& error) {
    std::vector<std::pair<std::filesystem::path, std::string>> tried;
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, this candidate is left out. Normalising folds the ".." by text
    // alone: /opt/bin/../share/x becomes /opt/share/x.
    if (!ec)
        tried.emplace_back((program.parent_path() / QCM_CONTENT_RELATIVE).lexically_normal(), "beside the program");
    if (const char* c = std::getenv("QCM_CONTENT_DIR"); c && *c)
        tried.emplace_back(c, "QCM_CONTENT_DIR");
    // Here QCM_CONTENT_DIR is the value built into the program; the quoted name above is the
    // environment variable.
    tried.emplace_back(QCM_CONTENT_DIR, "the source tree");
    error.clear();
    for (const auto& [folder, what] : tried) {
        if (HoldsContent(folder))
            return folder;
        error += (error.empty() ? "" : ", ") + folder.string() + " (" + what + ")";
    }
    error = "the app's content folder is missing: none of " + error +
            " holds its catalogues. Reinstall the app, or point QCM_CONTENT_DIR at the content folder.";
    return {};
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
    // Also clears a pending quit and both paths, which are then looked up afresh.
    S() = AppState{};
}

}  // namespace engine
