// The memory a comic's playback holds, from the real screens at 1920 x 1080 with the synthetic camera. The
// reference comic (its cover photographed at 1280 x 720, with the narration bubble "Hello!") is made once; then,
// each in a process of its own, it is previewed for two seconds, read, and rendered to video, and the peak resident
// memory of each process is reported; last, a hundred cycles of opening its panel in the panel editor and
// previewing it, with the resident memory after the first, tenth, ... cycle.
//
//     build/bench/bench_playback_memory            all of it (the cycles take a few minutes)
//     build/bench/bench_playback_memory preview    one measure: preview, read, render or cycles
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppStart.h"
#include "app/ScriptRunner.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/window/HeadlessScreen.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::temp_directory_path() / "qcm-bench-playback-memory";

// The reference comic made on a 1280 x 960 screen (so the camera's picture is 1280 x 720) and saved.
const char* kMakeComic = R"(wait screen Screen_MainMenu 20
wait screen Popup_FTUEHome
tap **/BTN_Button1
wait screen Screen_MainMenu
tap **/BTN_CreateComic
wait screen Screen_EditComic
wait screen Popup_FTUEEditComic
tap **/TXT_PageCount
wait 1s
tap **/BTN_Panel01
wait screen Popup_TakePicture
wait 2s
tap **/BTN_Camera
wait screen Popup_EditPanel
wait screen Popup_FTUEEditPanel
tap **/IMG_Hand
wait screen Popup_EditPanel
wait 1s
tap **/BTN_Text
wait 1s
tap **/TOGGLE_NarationBubble
wait 1s
type Hello!
key return
wait 10
tap **/BTN_Back
wait screen Screen_EditComic
wait 1s
tap **/BTN_Back
wait screen Popup_SaveComic
tap **/BTN_Yes
wait screen Screen_MainMenu
quit
)";

// From the main menu to the reference comic selected in the comic list.
const char* kOpenComic = R"(wait screen Screen_MainMenu 20
wait 1s
tap **/BTN_MyComics
wait screen Screen_MyStories
wait 1s
tap **/TOGGLE_Comic0
wait screen Popup_FTUEMyComic
tap **/IMG_Hand
wait 1s
)";

const char* kPreview = R"(tap **/BTN_Edit
wait screen Screen_EditComic
wait 1s
tap **/BTN_PreviewComic
wait screen Screen_Animation
wait 2s
screenshot previewed
quit
)";

const char* kRead = R"(tap **/BTN_Read
wait screen Screen_ReadComic
wait 2s
screenshot read
quit
)";

const char* kRender = R"(tap **/BTN_Save
wait screen Screen_Rendering
wait 12s
expect active **/BTN_PlayMovie
screenshot rendered
quit
)";

const char* kCycle = R"(tap **/BTN_Panel01
wait screen Popup_EditPanel
wait 0.5s
tap **/BTN_Back
wait screen Screen_EditComic
tap **/BTN_PreviewComic
wait screen Screen_Animation
wait 2s
key escape
wait screen Screen_EditComic
wait 0.5s
screenshot cycle
)";

constexpr int kCycles = 100;

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return 0;
}

// Runs the app in this process on a screen of `width` x `height` with its data in `data`, driven by `script`;
// `mark` is called at every screenshot step. True when the script ran to its end.
bool RunApp(const fs::path& data, int width, int height, const std::string& script,
            const std::function<void(const std::string&)>& mark) {
    engine::World::Get().Reset();
    engine::Application::ResetState();
    engine::Debug::SetVerbose(false);
    engine::Application::SetPersistentDataPath(data);
    engine::PlayerPrefs::UseFile(data / "settings.txt");
    localization::LocalizationManager::Clear();
    std::string error;
    camera::Cameras::Configure("synthetic", error);
    engine::HeadlessHost host(1.0f / 30.0f);
    window::HeadlessScreen screen(host, width, height);
    ScriptRunner::Hooks hooks;
    hooks.screenPointOf = ScreenPointOf;
    hooks.textOf = TextOf;
    hooks.screenshot = [&mark](const fs::path& name) {
        mark(name.string());
        return true;
    };
    ScriptRunner runner(ScriptRunner::Parse(script), hooks);
    host.SetBeforeFrame([&runner] { runner.BeforeFrame(); });
    StartApp();
    while (!runner.finished() && !engine::Application::quitRequested() && engine::Time::timeAsDouble() < 3600)
        host.Frame();
    if (runner.failed())
        std::printf("  the script stopped: %s\n", runner.failure().c_str());
    engine::Application::NotifyQuit();
    engine::World::Get().Reset();
    return !runner.failed();
}

// A fresh copy of the reference comic's data folder for one measure.
fs::path CopyOfReference(const std::string& name) {
    const fs::path dir = kRoot / name;
    fs::remove_all(dir);
    fs::copy(kRoot / "reference", dir, fs::copy_options::recursive);
    fs::remove(dir / "comic-maker.lock");
    return dir;
}

int Measure(const std::string& what) {
    if (what == "reference") {
        fs::remove_all(kRoot / "reference");
        fs::create_directories(kRoot / "reference");
        return RunApp(kRoot / "reference", 1280, 960, kMakeComic, [](const std::string&) {}) ? 0 : 1;
    }
    const std::map<std::string, const char*> once = {{"preview", kPreview}, {"read", kRead}, {"render", kRender}};
    if (auto it = once.find(what); it != once.end()) {
        double resident = 0;
        const bool ok = RunApp(CopyOfReference(what), 1920, 1080, std::string(kOpenComic) + it->second,
                               [&resident](const std::string&) { resident = StatusMb("VmRSS"); });
        std::printf("  %-8s resident %4.0f MB at the end\n", what.c_str(), resident);
        return ok ? 0 : 1;
    }
    if (what == "cycles") {
        std::string script = std::string(kOpenComic) + "tap **/BTN_Edit\nwait screen Screen_EditComic\nwait 1s\n";
        for (int i = 0; i < kCycles; ++i)
            script += kCycle;
        std::vector<double> resident, highest;
        const bool ok =
            RunApp(CopyOfReference(what), 1920, 1080, script + "quit\n", [&resident, &highest](const std::string&) {
                resident.push_back(StatusMb("VmRSS"));
                highest.push_back(StatusMb("VmHWM"));
            });
        if (resident.size() < size_t(kCycles))
            return 1;
        for (int n : {1, 10, 25, 50, 75, 100}) {
            std::printf("  after cycle %3d  resident %4.0f MB, highest so far %4.0f MB\n", n, resident[size_t(n - 1)],
                        highest[size_t(n - 1)]);
        }
        // Freed pictures go back to the system only now and then, so the resident memory of single cycles differs
        // by a few pictures; what accumulates raises the highest mark.
        std::printf(
            "  growth of the highest mark from cycle 1 to %d: %+.1f %%, from cycle 10: %+.1f %% (goal < 5 %%)\n",
            kCycles, 100 * (highest.back() / highest[0] - 1), 100 * (highest.back() / highest[9] - 1));
        return ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: bench_playback_memory [preview|read|render|cycles]\n");
    return 2;
}

// Runs one measure in a child process; its peak resident memory in megabytes, or -1 when it failed.
double InChild(const std::string& what) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int status = Measure(what);
        std::fflush(stdout);
        _exit(status);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> measures(argv + 1, argv + argc);
    if (measures.empty())
        measures = {"preview", "read", "render", "cycles"};
    if (InChild("reference") < 0) {
        std::printf("the reference comic could not be made\n");
        return 1;
    }
    std::printf("the reference comic at 1920 x 1080 (goal: peak < 400 MB)\n");
    for (const std::string& what : measures) {
        const double peak = InChild(what);
        if (peak < 0)
            std::printf("  %-8s the run failed\n", what.c_str());
        else
            std::printf("  %-8s peak %4.0f MB\n", what.c_str(), peak);
    }
    return 0;
}
