// Raycast of one screen point through a screen of 2,000 graphics: 40 panels of 50 images each, the panels
// in a grid, every image a raycast target. The goal is at most 0.2 ms per raycast.
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Times hit testing of one fixed point against a screen that does not change. Setup places every
// rectangle by explicit size and position, without layout groups, and updates the canvases before
// timing starts. The timed loop only raycasts, passing the same result vector each time. The
// counters then report the registered graphics and the hits, so a wrongly built scene shows beside
// the time.
ui::RectTransform* MakeRect(const char* name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size) {
    auto* go = engine::GameObject::CreateWith<ui::RectTransform>(name, parent);
    auto* rt = static_cast<ui::RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

void BM_RaycastThrough2000Graphics(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::Input::SetScreenSize({2048, 1536});
    auto* canvasObject = engine::GameObject::CreateWith<ui::RectTransform>("Canvas");
    canvasObject->AddComponent<ui::CanvasScaler>();
    canvasObject->AddComponent<ui::Canvas>();
    for (int p = 0; p < 40; ++p) {
        // Eight columns by five rows, from (-900, -600) for panel 0 to (850, 600) for panel 39;
        // the steps leave 10 units between panels.
        float px = -900.0f + (p % 8) * 250.0f, py = -600.0f + (p / 8) * 300.0f;
        ui::RectTransform* panel = MakeRect("PNL_Group", canvasObject->transform(), {px, py}, {240, 290});
        panel->gameObject()->AddComponent<ui::Image>();
        // Carries no Image, so a panel counts 1 + 49 = 50 graphics.
        ui::RectTransform* row = MakeRect("PNL_Row", panel, {0, 0}, {240, 290});
        for (int i = 0; i < 49; ++i) {
            MakeRect("IMG_Item", row, {-100.0f + (i % 7) * 33.0f, -120.0f + (i / 7) * 40.0f}, {30, 36})
                ->gameObject()
                ->AddComponent<ui::Image>();
        }
    }
    ui::Canvas::ForceUpdateCanvases();
    std::vector<ui::RaycastResult> hits;
    // Screen centre plus panel 0's offset plus 1, which is (125, 169). With centred anchors and a
    // scale of 1 it lands in item 24, centred at (-1, 0) in that panel.
    engine::Vector2 point{1024 - 900 + 1, 768 - 600 + 1};
    for (auto _ : state) {
        ui::GraphicRaycaster::RaycastAll(point, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["graphics"] = static_cast<double>(ui::Graphic::registeredCount());
    state.counters["hits"] = static_cast<double>(hits.size());
    engine::World::Get().Reset();
}
BENCHMARK(BM_RaycastThrough2000Graphics)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
