/*
 * Keeps a registry of enabled canvases and, once per frame, sizes the screen-space roots and then
 * runs the layout. Enabling adds a canvas to the registry and disabling removes it. `LateUpdate`
 * of whichever canvas comes first in a frame does the work for all of them. The hierarchy queries
 * walk up the parents at each call, so they follow reparenting and enabling without any cached
 * state.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {

std::vector<engine::Ref<Canvas>>& Registry() {
    static std::vector<engine::Ref<Canvas>> list;
    // The static initializer adds the hook once, on first use. It empties the list on a world
    // reset, so no canvas of the old world stays registered.
    static bool hooked = (engine::World::AddResetHook([] { list.clear(); }), true);
    (void)hooked;
    return list;
}

int& LastUpdateFrame() {
    static int frame = -1;
    // Going back to -1 on a reset keeps a frame number that comes round again from being taken as
    // already done.
    static bool hooked = (engine::World::AddResetHook([] { frame = -1; }), true);
    (void)hooked;
    return frame;
}

}  // namespace

const std::vector<std::string>& Canvas::SortingLayers() {
    static const std::vector<std::string> layers{"Default", "Back", "Main", "Loading", "Popup", "Overlay", "Top"};
    return layers;
}

int Canvas::sortingLayerIndex() const {
    const auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), sortingLayerName);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Walks to the very top and keeps the last enabled canvas it meets, so the outermost wins.
// Disabled ancestors are passed over, and without an enabled one the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const engine::Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            root = c;
    }
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting)
        return this;
    // Takes the nearest enabled ancestor that overrides sorting or is a root; nested canvases that
    // do neither are skipped.
    for (const engine::Transform* t = transform()->parent(); t; t = t->parent()) {
        auto* c = t->gameObject()->GetComponent<Canvas>();
        if (c && c->isActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas()))
            return c;
    }
    return this;
}

// Drops references that no longer resolve, then returns a separate list, so callers can loop while
// canvases are enabled or disabled.
std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    auto& list = Registry();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    for (const auto& r : list)
        out.push_back(r.get());
    return out;
}

// Sizes come first because the layout works from the root rects. World-space and nested canvases
// keep theirs.
void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : AllCanvases()) {
        if (c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
            c->FitToScreen();
    }
    LayoutRebuilder::RebuildAll();
}

void Canvas::Awake() {
    if (!rectTransform()) {
        engine::Debug::LogError("Canvas on '" + gameObject()->name +
                                "' needs a RectTransform: create the object with "
                                "GameObject::CreateWith<ui::RectTransform>() or add one before the Canvas");
    }
}

void Canvas::OnEnable() {
    CanvasRenderer::EnsureInstalled();
    auto& list = Registry();
    engine::Ref<Canvas> self(this);
    if (std::find(list.begin(), list.end(), self) == list.end())
        list.push_back(self);
    // Gives the root its size at once rather than at the next `LateUpdate`.
    if (isRootCanvas() && renderMode != RenderMode::WorldSpace)
        FitToScreen();
}

void Canvas::OnDisable() {
    auto& list = Registry();
    engine::Ref<Canvas> self(this);
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
}

void Canvas::LateUpdate() {
    int frame = engine::Time::frameCount();
    if (LastUpdateFrame() == frame)
        return;
    LastUpdateFrame() = frame;
    ForceUpdateCanvases();
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    engine::Vector2 screen = engine::Input::screenSize();
    if (renderMode == RenderMode::ScreenSpaceCamera) {
        if (graphics::Camera* cam = worldCamera.get()) {
            screen = {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
        }
    }
    auto* scaler = GetComponent<CanvasScaler>();
    float scale = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // The negated test also catches NaN. The scale is a divisor below, so zero must not get
    // through.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0f;
    mScaleFactor = scale;
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({screen.x / scale, screen.y / scale});
    // Cancels the parent's scale and rotation: a scale of 1.5 under a parent scaled by 0.5 needs a
    // local 3. A parent scale near zero is not divided by.
    engine::Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : engine::Vector3::one();
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    rt->SetLocalScale({safe(scale, ps.x), safe(scale, ps.y), 1});
    rt->SetLocalRotation(rt->parent() ? -rt->parent()->rotation() : 0.0f);
    engine::Vector3 p = rt->position();
    // The pivot is central, so placing it at mid-screen centres the rect; the depth is kept.
    rt->SetPosition({screen.x * 0.5f, screen.y * 0.5f, p.z});
}

}  // namespace ui
