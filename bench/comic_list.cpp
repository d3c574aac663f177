// The comic list of the real app at 1280 x 960 with 50 saved comics, each with a 516 x 738 cover: the time from
// asking for the list to the list being shown with every cover decoded (goal: under 300 ms), and a frame while
// the grid scrolls (goal: within a 60 Hz frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchApp.h"
#include "BenchTiming.h"
#include "comic/ComicManager.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/graphics/PngCodec.h"
#include "platform/window/HeadlessScreen.h"
#include "presentation/ScreenMyComics.h"
#include "screens/ScreenManager.h"

namespace {

using bench::CpuMs;
using bench::Median;

constexpr int kComics = 50;

// The seed keeps the covers apart: each step adds 5 to red and takes 1 from blue. Sums past 255
// wrap in the uint8_t cast: seed 49 at x = 515 gives 171 + 245 = 416, stored as 160.
std::vector<uint8_t> Cover(int seed) {
    constexpr int w = ComicManager::THUMBNAIL_WIDTH, h = ComicManager::THUMBNAIL_HEIGHT;
    std::vector<engine::Color32> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] =
                engine::Color32(uint8_t(x / 3 + seed * 5), uint8_t(y / 4), uint8_t(200 - seed), 255);
    }
    return graphics::PngCodec::Encode(px.data(), w, h, false);
}

struct ComicListScene {
    // Declared before the screen, which is built on it; members are destroyed in reverse, so the
    // host outlives the screen.
    engine::HeadlessHost host{1.0f / 60.0f};
    window::HeadlessScreen screen{host, 1280, 960};

    ComicListScene() {
        // This empties the data folder first, so comics of an earlier run cannot upset the exact
        // count the benchmark waits for.
        bench::StartAppWithoutCamera(host, "qcm-bench-comic-list");
        ComicManager* manager = ComicManager::Instance();
        for (int i = 0; i < kComics; ++i) {
            manager->CreateBlankComic();
            manager->currentComic()->coverData->image = Cover(i);
            manager->currentComic()->coverData->isDraft = i % 3 == 0;
            manager->SaveComic();
        }
        manager->SaveList();
        manager->ClearComic();
        host.RunFrames(10);
    }

    // May be null until the screen exists, so callers test the result before using it.
    ScreenMyComics* list() const {
        return ScreenManager::Instance()->GetScreen<ScreenMyComics>(EScreen::Screen_MyStories);
    }
};

void BM_ComicListOpenAndScroll(benchmark::State& state) {
    ComicListScene scene;
    std::vector<double> open, scroll;
    for (auto _ : state) {
        ScreenManager* screens = ScreenManager::Instance();
        const double start = CpuMs();
        screens->Show(EScreen::Screen_MyStories, EScreenHistory::Register);
        // Gives up after 120 frames, two seconds of game time, so a list that never fills ends in
        // the error below instead of a hang.
        for (int i = 0; i < 120 && !(scene.list() && scene.list()->entries().size() == kComics); ++i)
            scene.host.Frame();
        if (!scene.list() || scene.list()->entries().size() != kComics) {
            state.SkipWithError("the comic list did not open with every comic");
            break;
        }
        scene.host.Frame();
        open.push_back(CpuMs() - start);
        // Steps from 1 down to 0 in 31 positions, i = 15 being 0.5; five iterations give 155
        // samples.
        for (int i = 0; i <= 30; ++i) {
            scene.list()->m_ScrollRect->SetVerticalNormalizedPosition(1.0f - float(i) / 30.0f);
            const double frame = CpuMs();
            scene.host.Frame();
            scroll.push_back(CpuMs() - frame);
        }
        // Leaves the list so that the next iteration opens it again. These 90 frames lie outside
        // both CpuMs spans, but inside the library's own time, so read the two counters instead.
        screens->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
        scene.host.RunFrames(90);
    }
    state.counters["open_ms"] = Median(open);
    state.counters["scroll_frame_ms"] = Median(scroll);
}

BENCHMARK(BM_ComicListOpenAndScroll)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
