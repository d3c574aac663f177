// comic-maker: the app. In a window by default; with --headless it runs on the headless host, optionally driven
// by a script, and can write the last frame as PNG.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppStart.h"
#include "app/CommandLine.h"
#include "app/ExitSave.h"
#include "app/ScriptRunner.h"
#include "core/DataFolderLock.h"
#include "platform/camera/Cameras.h"
#include "platform/devices/DesktopOpener.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/Input.h"
#include "platform/engine/LeakSuppressions.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/graphics/FontResources.h"
#include "platform/video/MP4Recorder.h"
#include "platform/window/HeadlessScreen.h"
#include "platform/window/WindowHost.h"
#include "platform/window/WindowPlacement.h"

namespace {

// SIGTERM ends a headless run through the app's own quit path, as it does in a window.
volatile std::sig_atomic_t gTerminate = 0;

// The window as the user left it last time, unless the command line asks for a size or full screen.
window::WindowPlacement StartPlacement(const AppOptions& options) {
    window::WindowPlacement asked;
    asked.width = options.width;
    asked.height = options.height;
    asked.fullScreen = options.fullscreen;
    if (options.sizeGiven)
        return asked;
    window::WindowPlacement p = window::WindowPlacement::Remembered(asked);
    p.fullScreen = p.fullScreen || options.fullscreen;
    return p;
}

int RunHeadless(const AppOptions& options) {
    engine::HeadlessHost host(1.0f / 60.0f);
    window::HeadlessScreen screen(host, options.width, options.height);

    std::optional<ScriptRunner> runner;
    if (!options.script.empty()) {
        ScriptRunner::Hooks hooks;
        hooks.screenPointOf = ScreenPointOf;
        hooks.textOf = TextOf;
        hooks.screenshot = [&screen](const std::filesystem::path& file) { return screen.SaveFrame(file); };
        runner.emplace(ScriptRunner::Load(options.script), std::move(hooks));
        host.SetBeforeFrame([&runner] { runner->BeforeFrame(); });
    }

    std::signal(SIGTERM, [](int) { gTerminate = 1; });
    video::MP4Recorder::SetWaitForFinishing(true);
    StartApp();
    const double quitAfter = options.quitAfter > 0 ? options.quitAfter : (runner ? 600.0 : 5.0);
    while (!engine::Application::quitRequested() && engine::Time::timeAsDouble() < quitAfter) {
        host.Frame();
        // There is no window to switch, but the choice is kept for the next start in one.
        if (window::WindowPlacement::ToggleRequested()) {
            window::WindowPlacement p = window::WindowPlacement::Remembered({});
            p.fullScreen = !p.fullScreen;
            p.Remember();
        }
        if (gTerminate)
            engine::Application::Quit();
        if (runner && engine::Application::quitRequested())
            runner->AppQuit();
        if (runner && runner->finished())
            break;
    }
    engine::Application::NotifyQuit();

    if (!options.screenshot.empty() && !screen.SaveFrame(options.screenshot))
        return 1;
    if (runner && runner->failed()) {
        std::fprintf(stderr, "comic-maker: script failed at %s\n", runner->failure().c_str());
        return CommandLine::kFailed;
    }
    if (runner && !runner->finished()) {
        std::fprintf(stderr, "comic-maker: the script did not finish within %.0f s of game time\n", quitAfter);
        return CommandLine::kFailed;
    }
    return 0;
}

// Tears the app down in order before the process ends: every scene and object (their OnDisable and OnDestroy
// run), then the caches of the modules, then the fonts, which the text layouts of the objects referenced.
void TearDown() {
    engine::World::Get().Reset();
    graphics::FontResources::Release();
}

int Run(const AppOptions& options) {
    if (options.headless)
        return RunHeadless(options);
    // Only the app on a desktop opens saved files in the desktop's viewer.
    devices::DesktopOpener::SetEnabled(true);
    const window::WindowPlacement placement = StartPlacement(options);
    window::WindowOptions w;
    w.width = placement.width;
    w.height = placement.height;
    w.fullscreen = placement.fullScreen;
    w.rememberPlacement = true;
    return window::WindowHost::RunApp(w, StartApp);
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto status = ParseAppOptions(argc, argv, options))
        return *status;
    std::string error;
    const std::filesystem::path content = engine::Application::LocateContent(error);
    if (content.empty()) {
        std::fprintf(stderr, "comic-maker: %s\n", error.c_str());
        return CommandLine::kFailed;
    }
    engine::Application::SetStreamingAssetsPath(content);
    camera::Cameras::Configure(options.camera, error);
    camera::Cameras::FallBackWhenUnavailable();
    engine::Input::SetOnScreenKeyboardRequested(options.onScreenKeyboard);
    if (!options.dataDir.empty())
        engine::Application::SetPersistentDataPath(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);

    int status = CommandLine::kFailed;
    // The lock is held until the world is torn down, since teardown may still write files.
    std::optional<DataFolderLock> lock;
    try {
        lock.emplace(engine::Application::persistentDataPath());
        status = Run(options);
        SaveOpenComicOnExit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "comic-maker: %s\n", e.what());
    }
    TearDown();
    return status;
}
