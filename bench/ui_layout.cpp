// Layout rebuild of a 500-element screen: a scroll-list-like column of 50 rows, each row a horizontal group
// of 9 items with layout elements, the column sized by a content size fitter. The goal is at most 2 ms.
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

// Times full layout passes over one fixed UI tree. The tree is built outside the timed loop by a
// helper that gives each object a RectTransform and returns it, so it can be the parent of the
// next level. The loop changes nothing between passes, so the time is that of RebuildAll on
// unchanged input. The world is reset before and after, so that objects of one run do not add to
// the next.
ui::RectTransform* MakeRect(const char* name, engine::Transform* parent) {
    return static_cast<ui::RectTransform*>(
        engine::GameObject::CreateWith<ui::RectTransform>(name, parent)->transform());
}

void BM_LayoutRebuild500Elements(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::Input::SetScreenSize({2048, 1536});
    auto* canvasObject = engine::GameObject::CreateWith<ui::RectTransform>("Canvas");
    canvasObject->AddComponent<ui::CanvasScaler>();
    canvasObject->AddComponent<ui::Canvas>();
    ui::RectTransform* column = MakeRect("PNL_Content", canvasObject->transform());
    auto* vlg = column->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
    vlg->m_Spacing = 8;
    vlg->m_ChildForceExpandHeight = false;
    column->gameObject()->AddComponent<ui::ContentSizeFitter>()->m_VerticalFit =
        ui::ContentSizeFitter::FitMode::PreferredSize;
    // Starts at 1 for the column; 50 rows and 450 items bring it to 501. The canvas is not
    // counted.
    int elements = 1;
    for (int r = 0; r < 50; ++r) {
        ui::RectTransform* row = MakeRect("PNL_Row", column);
        auto* hlg = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
        hlg->m_Spacing = 4;
        hlg->m_ChildForceExpandWidth = false;
        ++elements;
        for (int i = 0; i < 9; ++i) {
            ui::RectTransform* item = MakeRect("IMG_Item", row);
            item->gameObject()->AddComponent<ui::Image>();
            auto* e = item->gameObject()->AddComponent<ui::LayoutElement>();
            // Widths run from 100 to 140, so a row's items ask for 1080, plus 8 gaps of 4: 1112
            // before any padding.
            e->m_PreferredWidth = 100 + i * 5.0f;
            e->m_PreferredHeight = 80;
            e->m_FlexibleWidth = i == 4 ? 1 : -1;
            ++elements;
        }
    }
    for (auto _ : state) {
        ui::LayoutRebuilder::RebuildAll();
        // Makes the compiler assume memory is read here, so it cannot drop the layout's writes.
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = elements;
    // Read before the reset, while the column still exists.
    state.counters["height"] = column->rect().height;
    engine::World::Get().Reset();
}
BENCHMARK(BM_LayoutRebuild500Elements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
