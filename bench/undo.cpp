// Undo, redo and the recovery file on the reference comic (a cover and three pages of four panels, each a 1280 x 720
// photo with three stickers and two bubbles) in the real app at 1280 x 960: the frame in which an undo or a redo is
// shown, on the panel editor and on the comic (goal under 8 ms), and the main thread's part of writing the recovery
// file (goal under 2 ms; the worker's part apart). Medians of one core's time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "BenchTiming.h"
#include "ReferenceComic.h"
#include "comic/ComicManager.h"
#include "comic/ComicRecovery.h"
#include "editing/ComicHistory.h"
#include "editing/PageEdit.h"
#include "editing/PhotoEdit.h"
#include "editing/ScreenEditComic.h"
#include "editing/ScreenEditPanel.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/graphics/PngCodec.h"
#include "platform/window/HeadlessScreen.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"

namespace {

using bench::CpuMs;
using bench::Median;

struct ReferenceScene {
    engine::HeadlessHost host{1.0f / 60.0f};
    window::HeadlessScreen screen{host, 1280, 960};

    ReferenceScene() {
        bench::StartAppWithoutCamera(host, "qcm-bench-undo");
        for (const char* flag : {"HasEditedPanel", "HasEditedComic", "FirstOpened"})
            engine::PlayerPrefs::SetInt(flag, 1);
        ComicManager* manager = ComicManager::Instance();
        manager->CreateBlankComic();
        for (EComicLayouts layout : {EComicLayouts::Layout7, EComicLayouts::Layout9, EComicLayouts::Layout7})
            manager->AddPage(layout);
        host.RunFrames(2);
        size_t r = 0;
        for (auto& page : Book()->comicBookPages) {
            for (auto& panel : page->panelList) {
                auto record = bench::ReferencePanel(int(r));
                manager->currentComic()->panelList[r++] = record;
                panel->SetData(record);
            }
        }
        ScreenManager::Instance()->Show(EScreen::Screen_EditComic, EScreenHistory::Register);
        host.RunFrames(120);
    }
    static ComicBook* Book() {
        auto* book = ComicManager::Instance()->comicObject->GetComponent<ComicBook>();
        book->GetPages();
        return book;
    }
    static ComicPanel* Panel(size_t page, size_t index) {
        return Book()->comicBookPages.at(page)->panelList.at(index).get();
    }
    // The work of the frame in which the button's click is handled.
    double Press(SmartButton* button) {
        const double start = CpuMs();
        button->onClick.Invoke();
        host.Frame();
        return CpuMs() - start;
    }
    // Each iteration takes the change back and makes it again; the medians of both frames go to the counters.
    void PressUndoAndRedo(benchmark::State& state, SmartButton* undoButton, SmartButton* redoButton) {
        std::vector<double> undo, redo;
        for (auto _ : state) {
            undo.push_back(Press(undoButton));
            host.RunFrames(5);
            redo.push_back(Press(redoButton));
            host.RunFrames(5);
        }
        state.counters["undo_frame_ms"] = Median(undo);
        state.counters["redo_frame_ms"] = Median(redo);
    }
};

// A sticker dragged and pinched in the panel editor, taken back and made again there.
void BM_UndoFrameInThePanelEditor(benchmark::State& state) {
    ReferenceScene scene;
    ScreenManager::Instance()->ShowWithParameter(
        EScreen::Popup_EditPanel, engine::Ref<ComicPanel>(ReferenceScene::Panel(1, 0)), EScreenHistory::None);
    scene.host.RunFrames(90);
    auto* editor = ScreenManager::Instance()->GetScreen<ScreenEditPanel>(EScreen::Popup_EditPanel);
    if (!editor) {
        state.SkipWithError("the panel editor did not open");
        return;
    }
    auto* touch = editor->stickerElements().at(0)->GetComponent<MultiTouchUIManipulation>();
    touch->onManipulationBegin.Invoke(touch);
    touch->transform()->SetLocalPosition({120, -80, 0});
    touch->transform()->SetLocalScale({0.9f, 0.9f, 1});
    touch->onManipulationEnd.Invoke(touch);
    scene.host.RunFrames(10);
    scene.PressUndoAndRedo(state, editor->m_UndoButton.get(), editor->m_RedoButton.get());
}

// On the comic: the same kind of change of a panel's stickers, a photo taken again, and a page removed.
void BM_UndoFrameOnTheComic(benchmark::State& state) {
    ReferenceScene scene;
    auto* comic = ScreenManager::Instance()->GetScreen<ScreenEditComic>(EScreen::Screen_EditComic);
    ComicHistory& history = ComicHistory::Current();
    const std::string kind = state.range(0) == 0 ? "stickers" : state.range(0) == 1 ? "photo" : "page";
    if (state.range(0) == 0) {
        ComicPanel* panel = ReferenceScene::Panel(1, 0);
        ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_EditPanel, engine::Ref<ComicPanel>(panel),
                                                     EScreenHistory::None);
        scene.host.RunFrames(90);
        auto* editor = ScreenManager::Instance()->GetScreen<ScreenEditPanel>(EScreen::Popup_EditPanel);
        auto* touch = editor->stickerElements().at(0)->GetComponent<MultiTouchUIManipulation>();
        touch->onManipulationBegin.Invoke(touch);
        touch->transform()->SetLocalPosition({120, -80, 0});
        touch->onManipulationEnd.Invoke(touch);
        editor->m_BackBtn->onClick.Invoke();
    } else if (state.range(0) == 1) {
        ComicPanel* panel = ReferenceScene::Panel(1, 1);
        PhotoEdit::Replace(*panel, bench::ReferencePhoto(40), {1280, 720, 0});
        panel->ShowPhoto();
    } else {
        ComicManager* manager = ComicManager::Instance();
        history.Add(std::make_unique<PageEdit>(2, manager->TakePage(2), std::nullopt));
    }
    scene.host.RunFrames(90);
    scene.PressUndoAndRedo(state, comic->m_UndoButton.get(), comic->m_RedoButton.get());
    std::vector<double> plain;
    for (int i = 0; i < 10; ++i) {
        const double start = CpuMs();
        scene.host.Frame();
        plain.push_back(CpuMs() - start);
    }
    state.counters["plain_frame_ms"] = Median(plain);
    state.SetLabel(kind);
}

// PNG bytes of a 1280 x 720 photo of grain, which compresses as little as a camera's picture (3 MB).
std::vector<uint8_t> CameraSizedPhoto(int seed) {
    std::vector<engine::Color32> px(size_t(1280) * 720);
    uint32_t x = 2463534242u + uint32_t(seed);
    for (auto& c : px) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = engine::Color32(uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), 255);
    }
    return graphics::PngCodec::Encode(px.data(), 1280, 720, false);
}

// The main thread's part of keeping the reference comic for recovery: copying its photos once when the editor opens,
// then for each write the snapshot (sharing the photos) and handing it to the worker; the worker's writing is waited
// for outside the timing.
void BM_RecoveryMainThread(benchmark::State& state) {
    engine::World::Get().Reset();
    ComicManager& manager = bench::BuildReferenceComic();
    // Arg 1: photos as big as a camera's instead of the reference comic's drawn ones.
    if (state.range(0) == 1) {
        int seed = 0;
        for (auto& record : manager.currentComic()->panelList)
            record->pixels = CameraSizedPhoto(seed++);
    }
    const auto file = std::filesystem::temp_directory_path() / "qcm-bench-recovery.data";
    ComicRecovery recovery(file);
    const ComicData& comic = *manager.currentComic();
    std::vector<double> prepare, first, later;
    for (auto _ : state) {
        {
            ComicRecovery fresh(file);
            double start = CpuMs();
            fresh.Prepare(comic);
            prepare.push_back(CpuMs() - start);
            start = CpuMs();
            fresh.Write(fresh.Take(comic, comic.panelList.size()));
            first.push_back(CpuMs() - start);
            fresh.WaitUntilWritten();
        }
        recovery.MarkChanged(0);
        const double start = CpuMs();
        recovery.Write(recovery.Take(comic, comic.panelList.size()));
        later.push_back(CpuMs() - start);
        recovery.WaitUntilWritten();
    }
    state.counters["prepare_on_opening_ms"] = Median(prepare);
    state.counters["first_write_main_ms"] = Median(first);
    state.counters["write_main_ms"] = Median(later);
    state.counters["file_mb"] = double(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
}

BENCHMARK(BM_UndoFrameInThePanelEditor)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoFrameOnTheComic)->Arg(0)->Arg(1)->Arg(2)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryMainThread)->Arg(0)->Arg(1)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
