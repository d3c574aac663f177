// The panel editor of the real app at 1280 x 960: opening it on a panel with a 1280 x 720 photo, three stickers
// and two bubbles (the core's work from the show request through the popup's first drawn frame; goal under 50 ms),
// and a frame while a child types into a bubble (goal under 8 ms). Medians of one core's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "BenchTiming.h"
#include "comic/ComicManager.h"
#include "editing/ScreenEditPanel.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/graphics/PngCodec.h"
#include "platform/window/HeadlessScreen.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"

namespace {

using bench::CpuMs;
using bench::Median;

// Encodes a disc of radius 250 around (500, 360) over a gradient as a PNG. The gradient stays
// within a byte: x / 8 reaches 159 and 130 + y / 8 reaches 219.
std::vector<uint8_t> Photo() {
    constexpr int w = 1280, h = 720;
    std::vector<engine::Color32> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x - 500.0f, y - 360.0f) / 250.0f;
            px[size_t(y) * w + x] = d < 1 ? engine::Color32(220, 90, 50, 255)
                                          : engine::Color32(uint8_t(x / 8), uint8_t(130 + y / 8), 230, 255);
        }
    }
    return graphics::PngCodec::Encode(px.data(), w, h, false);
}

// Builds the comic once and keeps it for all iterations, so each Open and Close works on the same
// panel. `host` must stay declared before `screen`, which is constructed from it.
struct EditPanelScene {
    engine::HeadlessHost host{1.0f / 60.0f};
    window::HeadlessScreen screen{host, 1280, 960};
    ComicPanel* panel = nullptr;

    EditPanelScene() {
        bench::StartAppWithoutCamera(host, "qcm-bench-edit-panel");
        engine::PlayerPrefs::SetInt(ScreenEditPanel::HAS_EDITED_PANEL, 1);
        ComicManager* manager = ComicManager::Instance();
        manager->CreateBlankComic();
        manager->AddPage(EComicLayouts::Layout1);
        host.Frame();
        // This record and the panel picked below are paired by index: entry 1 of the comic's flat
        // panel list goes with page 1, panel 0. Changing the pages or layouts means matching the
        // two again.
        auto record = manager->currentComic()->panelList.at(1);
        record->pixels = Photo();
        // Gives each sticker different values: the first field runs -120, 0, 120 and the fifth 0,
        // 30, 60.
        for (int i = 0; i < 3; ++i)
            record->stickerList.push_back(std::make_shared<StickerData>(
                StickerData{float(i * 120 - 120), float(i * 40), 0.5f, 0.5f, float(i * 30), i + 1}));
        for (int i = 0; i < 2; ++i)
            record->narrationList.push_back(std::make_shared<NarrationData>(
                NarrationData{float(i * 200 - 100), 120, 1, 1, 0, std::string("Look!"), 2, i}));
        auto* book = manager->comicObject->GetComponent<ComicBook>();
        book->GetPages();
        // A plain pointer that owns nothing; it is usable only as long as the book keeps this page
        // and panel.
        panel = book->comicBookPages.at(1)->panelList.at(0).get();
        panel->SetData(record);
        ScreenManager::Instance()->Show(EScreen::Screen_EditComic, EScreenHistory::Register);
        host.RunFrames(120);
    }

    ScreenEditPanel* popup() const {
        return ScreenManager::Instance()->GetScreen<ScreenEditPanel>(EScreen::Popup_EditPanel);
    }

    // Opens the editor and returns the work until its first frame.
    double Open() {
        const double start = CpuMs();
        ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_EditPanel, engine::Ref<ComicPanel>(panel),
                                                     EScreenHistory::None);
        // Polls for at most 10 frames, and runs none if the popup is already there after the
        // request. A popup that never appears still yields a time, so the caller has to check
        // popup() afterwards.
        for (int i = 0; i < 10 && !popup(); ++i)
            host.Frame();
        host.Frame();  // the popup's first drawn frame
        const double took = CpuMs() - start;
        // One second of simulated time for the editor to settle, run after the time is taken so
        // that it doesn't count.
        host.RunFrames(60);
        return took;
    }

    // Closes through the back button's own click handler; without a popup it only runs the frames.
    void Close() {
        if (ScreenEditPanel* p = popup())
            p->m_BackBtn->onClick.Invoke();
        host.RunFrames(60);
    }
};

void BM_EditPanelOpenAndType(benchmark::State& state) {
    EditPanelScene scene;
    std::vector<double> open, typing;
    for (auto _ : state) {
        open.push_back(scene.Open());
        // Looked up again in each iteration, because Close ends the previous popup.
        ScreenEditPanel* p = scene.popup();
        if (!p) {
            state.SkipWithError("the panel editor did not open");
            break;
        }
        // A second touch on a bubble opens its text; then one letter a frame.
        auto* touch = p->speechElements().at(0)->GetComponent<MultiTouchUIManipulation>();
        touch->onManipulationBegin.Invoke(touch);
        touch->onManipulationEnd.Invoke(touch);
        touch->onManipulationBegin.Invoke(touch);
        touch->onManipulationEnd.Invoke(touch);
        scene.host.RunFrames(30);
        for (int i = 0; i < 20; ++i) {
            // One letter per frame, 'a' to 't', set before the clock starts so that only the frame
            // itself is timed.
            engine::Input::Frame f;
            f.text = std::string(1, char('a' + i));
            engine::Input::SetFrame(f);
            const double start = CpuMs();
            scene.host.Frame();
            typing.push_back(CpuMs() - start);
        }
        // Clears the last letter from the input before Close runs further frames.
        engine::Input::SetFrame({});
        // Both bubbles start as "Look!", 5 characters, so unchanged text fails here, while 20
        // letters pass whether they replace it (20) or follow it (25).
        if (p->speechElements().at(0)->text().size() < 20) {
            state.SkipWithError("typing did not reach the bubble");
            break;
        }
        scene.Close();
    }
    // The counters carry the results, since the library's own time per iteration also includes the
    // settling frames. Eight full iterations give 8 opening samples and 160 typing samples.
    state.counters["open_ms"] = Median(open);
    state.counters["typing_frame_ms"] = Median(typing);
}

BENCHMARK(BM_EditPanelOpenAndType)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
