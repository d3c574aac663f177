// The edit-comic screen of the real app at 1280 x 960 with the reference comic: the cover and three pages of four
// panels, thirteen 1280 x 720 photos. Medians over many frames of one core: a frame while a page flip eases to its
// page (engine step and drawing), a frame where nothing moves, and that still frame's drawing and engine step apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "BenchTiming.h"
#include "comic/ComicManager.h"
#include "editing/ScreenEditComic.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Renderer.h"
#include "platform/window/HeadlessScreen.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"

namespace {

using bench::CpuMs;
using bench::Median;

std::vector<uint8_t> Photo(int seed) {
    constexpr int w = 1280, h = 720;
    std::vector<engine::Color32> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x - 400.0f - seed * 40, y - 360.0f) / 250.0f;
            px[size_t(y) * w + x] = d < 1 ? engine::Color32(uint8_t(220 - seed * 11), uint8_t(80 + seed * 9), 50, 255)
                                          : engine::Color32(uint8_t(x / 8), uint8_t(130 + y / 8), 230, 255);
        }
    }
    return graphics::PngCodec::Encode(px.data(), w, h, false);
}

struct EditComicScene {
    engine::HeadlessHost host{1.0f / 60.0f};
    window::HeadlessScreen screen{host, 1280, 960};
    ScreenEditComic* editComic = nullptr;

    EditComicScene() {
        bench::StartAppWithoutCamera(host, "qcm-bench-edit-comic");
        ComicManager* manager = ComicManager::Instance();
        manager->CreateBlankComic();
        for (int i = 0; i < 3; ++i)
            manager->AddPage(EComicLayouts::Layout7);
        host.Frame();
        auto* book = manager->comicObject->GetComponent<ComicBook>();
        book->GetPages();
        size_t r = 0;
        for (auto& page : book->comicBookPages) {
            for (auto& panel : page->panelList) {
                auto record = manager->currentComic()->panelList.at(r);
                record->pixels = Photo(int(r++));
                panel->SetData(record);
            }
        }
        ScreenManager::Instance()->Show(EScreen::Screen_EditComic, EScreenHistory::Register);
        for (int i = 0; i < 240 && !editComic; ++i) {
            host.Frame();
            editComic = ScreenManager::Instance()->GetScreen<ScreenEditComic>(EScreen::Screen_EditComic);
        }
        host.RunFrames(120);
        // The drawing is timed apart from the engine step.
        host.SetRenderer([this] {
            const double start = CpuMs();
            graphics::Renderer::RenderFrame();
            lastDraw = CpuMs() - start;
        });
    }
    double lastDraw = 0;

    double TimedFrame() {
        const double start = CpuMs();
        host.Frame();
        return CpuMs() - start;
    }
};

void BM_EditComicFrames(benchmark::State& state) {
    EditComicScene scene;
    std::vector<double> flipping, still, stillDraw, stillStep;
    bool forward = true;
    for (auto _ : state) {
        if (!scene.editComic) {
            state.SkipWithError("the edit-comic screen did not open");
            break;
        }
        // A flip, timed while it eases, then the still frames after it.
        scene.editComic->OnSwipeComic(forward ? SwipeDirection::Left : SwipeDirection::Right);
        for (int i = 0; i < 40; ++i) {
            const bool moving = std::abs(scene.editComic->m_ScrollRect->horizontalNormalizedPosition() -
                                         scene.editComic->targetPosition()) > 1e-4f;
            const double frame = scene.TimedFrame();
            (moving ? flipping : still).push_back(frame);
            if (!moving) {
                stillDraw.push_back(scene.lastDraw);
                stillStep.push_back(frame - scene.lastDraw);
            }
        }
        if (scene.editComic->currentPageIndex() == 3 || scene.editComic->currentPageIndex() == 0)
            forward = !forward;
    }
    state.counters["flip_frame_ms"] = Median(flipping);
    state.counters["still_frame_ms"] = Median(still);
    state.counters["still_draw_ms"] = Median(stillDraw);
    state.counters["still_step_ms"] = Median(stillStep);
}

BENCHMARK(BM_EditComicFrames)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
