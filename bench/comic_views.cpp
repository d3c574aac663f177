// The comic views of the reference comic (a cover and three pages of four panels: 13 panels, each a 1280 x 720
// photo with three stickers and two bubbles): loading it into its view tree, one page thumbnail, and a frame of
// the view on a 1280 x 960 screen while every panel refreshes its filter each frame as playback copies do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/ShadedImageCache.h"
#include "platform/ui/TemplateBuilder.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"

namespace {

namespace fs = std::filesystem;

// Draws a disc of radius 260 on a gradient, moved 20 pixels to the right per seed: seed 12 centres
// it at x = 880 with red 200 - 108 = 92. No channel passes 255 for the 13 seeds used.
std::vector<uint8_t> Photo(int seed) {
    constexpr int w = 1280, h = 720;
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x - 640.0f - seed * 20, y - 330.0f) / 260.0f;
            px[static_cast<size_t>(y) * w + x] =
                d < 1 ? engine::Color32(uint8_t(200 - seed * 9), uint8_t(60 + x % 50), 40)
                      : engine::Color32(uint8_t(x / 6), uint8_t(120 + y / 8), uint8_t(150 + seed * 5));
        }
    }
    return graphics::PngCodec::Encode(px.data(), w, h, false);
}

// The reference comic saved in a scratch data folder, and a running comic manager.
struct Setup {
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("qcm-bench-views-" + std::to_string(::getpid()));
    engine::HeadlessHost host{1.0f / 30};
    ComicManager* manager = nullptr;
    int id = 0;

    // The order matters: the data path and settings file point into the scratch folder before the
    // manager exists, and the template is registered before Load asks for it by name.
    Setup() {
        engine::World::Get().Reset();
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        engine::PlayerPrefs::UseFile(dir / "settings.txt");
        graphics::ImageDecoder::RegisterLoaders();
        ComicManager::RegisterTemplate();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
        manager = ComicManager::Instance();
        auto comic = manager->CreateBlankComic();
        for (int p = 0; p < 3; ++p)
            manager->AddPage(EComicLayouts::Layout7);
        for (size_t i = 0; i < comic->panelList.size(); ++i) {
            auto& panel = comic->panelList[i];
            panel->pixels = Photo(static_cast<int>(i));
            // Nine filter values over panels 0 to 12, so panels 9 to 12 repeat the values 0 to 3.
            panel->filter = static_cast<EFilter>(i % 9);
            // The last number runs from 0 to 38 over the 13 panels (12 * 3 + 2 = 38), so no two
            // stickers of the comic share it and the modulo never wraps.
            for (int k = 0; k < 3; ++k) {
                auto s = panel->AddSticker();
                *s = StickerData{-250.0f + 250 * k, -200, 0.4f, 0.4f, 10.0f * k, static_cast<int32_t>(i * 3 + k) % 40};
            }
            for (int k = 0; k < 2; ++k) {
                panel->narrationList.push_back(std::make_shared<NarrationData>(
                    NarrationData{-150.0f + 300 * k, 150, 0.7f, 0.7f, 0, "Look at that!", k + 1, k}));
            }
        }
        // Taken while the comic is still open; the benchmarks load the saved comic by this number
        // after ClearComic.
        id = comic->coverData->id;
        manager->SaveComic();
        manager->ClearComic();
        host.Frame();
    }
    // The body runs before the members are destroyed, so the world is emptied while the host still
    // exists, and the folder goes only after the objects that use it.
    ~Setup() {
        engine::World::Get().Reset();
        fs::remove_all(dir);
    }
    // Needs a loaded comic: comicObject is used without a null test.
    ComicBook* Book() const { return manager->comicObject->GetComponent<ComicBook>(); }
};

// VmHWM is the highest resident size of the whole process so far, in kB, and does not fall when
// memory is freed. stol skips the blanks after the colon and stops before the unit. Returns 0 when
// the line is not found.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Times LoadComic alone; clearing the view and the frame that tears it down are paused, so every
// iteration starts without a loaded comic.
void BM_LoadReferenceComic(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.manager->LoadComic(s.id);
        benchmark::DoNotOptimize(s.manager->comicObject.get());
        state.PauseTiming();
        s.manager->ClearComic();
        s.host.Frame();  // the old view is torn down at the end of the frame
        state.ResumeTiming();
    }
    // The loop ends with the comic cleared, so it is loaded once more before the peak is read.
    // That peak also covers Setup, which encodes the 13 photos, and any benchmark run earlier in
    // the process.
    s.manager->LoadComic(s.id);
    s.host.Frame();
    state.counters["peak_rss_mb"] = static_cast<double>(PeakRssKb()) / 1024.0;
}
BENCHMARK(BM_LoadReferenceComic)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PageThumbnail(benchmark::State& state) {
    Setup s;
    s.manager->LoadComic(s.id);
    s.host.Frame();
    // The page pointer is kept for all iterations, so the comic must stay loaded until the loop
    // ends.
    ComicPage* page = s.Book()->ShowPage(1);
    for (auto _ : state) {
        // One thumbnail is the whole sequence of begin, finish and clear, and all three are timed;
        // clearing readies the container for the next round. The frame after it is not timed.
        s.manager->BeginSnapshot(*page);
        benchmark::DoNotOptimize(s.manager->FinishSnapshot());
        s.manager->ClearSnapshotContainer();
        state.PauseTiming();
        s.host.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageThumbnail)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FrameWithFilterRefresh(benchmark::State& state) {
    Setup s;
    graphics::Screen::SetResolution(1280, 960);
    engine::GameObject* screen = ui::TemplateBuilder::Screen("SCREEN_Bench");
    s.manager->LoadComic(s.id);
    engine::Transform* view = s.manager->comicObject->transform();
    // Puts the comic under a screen object, keeping its local placement (false), and then shrinks
    // it to 0.3 of its size.
    view->SetParent(screen->transform(), false);
    view->SetLocalScale({0.3f, 0.3f, 1});
    for (ComicPanel* panel : s.manager->comicObject->GetComponentsInChildren<ComicPanel>())
        panel->render = true;
    // From here each host frame also draws, so the timed frame holds both update and drawing.
    s.host.SetRenderer([] { graphics::Renderer::RenderFrame(); });
    // Three frames run before the counter is read, so the shading of the first frames does not
    // count as refreshes.
    s.host.RunFrames(3);
    const int shadedBefore = graphics::ShadedImageCache::shadeCount();
    for (auto _ : state)
        s.host.Frame();
    // Shadings since the warm-up divided by the frames timed: 390 over 30 frames would be 13 per
    // frame, one for each panel of the comic.
    state.counters["reshaded_per_frame"] =
        static_cast<double>(graphics::ShadedImageCache::shadeCount() - shadedBefore) / state.iterations();
    // Saves the last frame to the path in this variable, after the loop so that writing is not
    // timed; when it is unset, nothing is written.
    if (const char* shot = std::getenv("QCM_BENCH_SCREENSHOT"))
        graphics::Screen::SaveFrame(shot);
}
BENCHMARK(BM_FrameWithFilterRefresh)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
