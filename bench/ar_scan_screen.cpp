// The scan screen at 1280 x 960 while the camera delivers a new 1280 x 720 picture every frame and the marker
// detection runs on its worker: the time of one engine frame (update, camera picture upload, drawing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "app/AppContent.h"
#include "core/QuillmoorComicMakerApp.h"
#include "core/StartupServices.h"
#include "platform/ar/ArSdk.h"
#include "platform/ar/MarkerPicture.h"
#include "platform/ar/StillFrameSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "platform/window/HeadlessScreen.h"
#include "screens/ScreenManager.h"

namespace {

void BM_ScanScreenFrame(benchmark::State& state) {
    engine::Debug::Capture quiet;  // the parts of the app this run leaves out say so
    const auto dir = std::filesystem::temp_directory_path() / ("qcm-bench-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    // A child who has scanned before: no first-time hints over the scan.
    engine::PlayerPrefs::UseFile(dir / "settings.txt");
    for (const char* seen : {"FirstOpened", "HasScanned", "HasSuccessfulScanned"})
        engine::PlayerPrefs::SetInt(seen, 1);

    engine::HeadlessHost host(1.0f / 60.0f);
    window::HeadlessScreen screen(host, 1280, 960);
    auto camera = std::make_shared<ar::StillFrameSource>();
    RegisterAppContent();
    StartupServices::isPermissionGranted = [](const std::string&) { return true; };
    StartupServices::startArSdk = [camera, dir] {
        ar::ArSdk::Start({dir / "markers", "QuillmoorComicStudio", camera, {}});
    };
    engine::SceneManager::LoadSceneAsync("Launch");
    host.RunUntil(
        [] { return QuillmoorComicMakerApp::IsInstantiated() && QuillmoorComicMakerApp::Instance()->startupDone(); });
    ScreenManager::Instance()->Show(EScreen::Screen_UnlockReward, EScreenHistory::Register);
    host.RunSeconds(1);

    // Two pictures in turn, each handed over as new: the worker always has a picture to look at.
    const camera::CameraFrame pictures[] = {ar::MarkerPicture::Compose(1280, 720, {{12, 640, 360, 180, 20, 0}}),
                                            ar::MarkerPicture::Compose(1280, 720, {{12, 650, 370, 180, 25, 0}})};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();  // a real camera fills its pictures on its own thread
        camera->SetFrame(pictures[n++ % 2]);
        state.ResumeTiming();
        host.Frame();
    }
    state.counters["drawn"] = screen.framesRendered();
    engine::World::Get().Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ScanScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
