/*
 * Hooks UI drawing into the render pipeline and paints the canvas trees. Both installed passes run
 * DrawCanvases, which picks the canvases of that pass, sorts them and hands them to DrawCanvas;
 * from there DrawNode and DrawContents call each other down the tree. DrawNode decides whether an
 * object is drawn and works out its matrix and fade, while DrawContents paints its graphic, clips
 * and children. Matrix and alpha travel down as arguments beside the painter's own stacks, so
 * pushes and pops must balance on every way out.
 */
#include "platform/ui/CanvasRenderer.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EnabledComponent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RasterCache.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {

struct Installed {
    bool done = false;
    int cameraPass = -1;
    int overlayPass = -1;
};

Installed& State() {
    static Installed s;
    // The hook is registered once, on the first call. A world reset removes both passes and clears
    // the state, so the next EnsureInstalled adds them again.
    static bool hooked = (engine::World::AddResetHook([] {
                              if (s.done) {
                                  graphics::RenderPipeline::RemovePass(s.cameraPass);
                                  graphics::RenderPipeline::RemovePass(s.overlayPass);
                              }
                              s = Installed{};
                          }),
                          true);
    (void)hooked;
    return s;
}

// Sibling indices from the root down, compared element by element: {0, 2} sorts before its child
// {0, 2, 1}, and that before {0, 3}, the same order in which a depth-first walk meets them.
std::vector<int> HierarchyPath(const engine::Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent())
        path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

void DrawNode(graphics::Painter& painter, engine::Transform* t, const engine::Matrix2D& parentWorld, float alpha,
              const Canvas* start);

// The object's own graphic, its masks and its children, with `world` as its local-to-world matrix.
void DrawContents(graphics::Painter& painter, engine::Transform* t, const engine::Matrix2D& world, float alpha,
                  const Canvas* start) {
    engine::GameObject* go = t->gameObject();
    int clips = 0;
    painter.SetTransform(world);
    Graphic* graphic = EnabledComponent<Graphic>(go);
    Mask* mask = EnabledComponent<Mask>(go);
    // A mask with showMaskGraphic off hides its own graphic but still clips the children.
    if (graphic && (!mask || mask->showMaskGraphic)) {
        graphic->OnDraw(painter);
        // OnDraw may leave another transform on the painter, and the clips below are meant for
        // this object's own.
        painter.SetTransform(world);
    }
    if (mask) {
        mask->PushClip(painter);
        ++clips;
    }
    if (EnabledComponent<RectMask2D>(go)) {
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            painter.PushClipRect(rt->rect());
            ++clips;
        }
    }
    // Walks a copy, so a change to the child list during drawing cannot upset the loop; children
    // destroyed meanwhile are skipped by IsAlive.
    for (engine::Transform* child : std::vector<engine::Transform*>(t->children())) {
        if (child->IsAlive())
            DrawNode(painter, child, world, alpha, start);
    }
    for (int i = 0; i < clips; ++i)
        painter.PopClip();
}

void DrawNode(graphics::Painter& painter, engine::Transform* t, const engine::Matrix2D& parentWorld, float alpha,
              const Canvas* start) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy())
        return;
    // Such a canvas has its own entry in DrawCanvases and would otherwise be painted twice.
    // `start` is exempt because this is its turn.
    if (auto* c = EnabledComponent<Canvas>(go); c && c != start && c->overrideSorting)
        return;
    engine::Matrix2D world = parentWorld * t->LocalMatrix();

    int alphaPushes = 0;
    if (auto* group = EnabledComponent<CanvasGroup>(go)) {
        float target = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        if (target <= 0)
            return;
        // The painter already carries `alpha`, so just the ratio is pushed. Under 0.5, a group of
        // 0.4 gives target 0.2 and factor 0.4; a group of 0.8 that ignores its parents gives
        // target 0.8 and factor 1.6.
        float factor = alpha > 0 ? target / alpha : 0;
        painter.PushAlpha(factor);
        ++alphaPushes;
        alpha = target;
    }
    // A cached subtree is drawn into its picture as if nothing above it faded it; the picture takes the fade.
    auto* cache = EnabledComponent<RasterCache>(go);
    const bool cached = cache && cache->Draw(painter, world, [&](graphics::Painter& p, const engine::Matrix2D& local) {
        DrawContents(p, t, local, 1.0f, start);
    });
    // Without a cache, or when its Draw returns false, the subtree is painted directly with the
    // real alpha.
    if (!cached)
        DrawContents(painter, t, world, alpha, start);
    for (int i = 0; i < alphaPushes; ++i)
        painter.PopAlpha();
}

}  // namespace

void CanvasRenderer::EnsureInstalled() {
    Installed& s = State();
    if (s.done)
        return;
    s.done = true;
    s.cameraPass = graphics::RenderPipeline::AddPass(
        [](graphics::Camera& camera, graphics::Painter& painter) { DrawCanvases(painter, &camera); }, 100);
    s.overlayPass = graphics::RenderPipeline::AddOverlayPass(
        [](graphics::Painter& painter) { DrawCanvases(painter, nullptr); }, 100);
}

void CanvasRenderer::DrawCanvas(graphics::Painter& painter, const Canvas& canvas) {
    engine::Transform* t = canvas.transform();
    engine::Matrix2D parentWorld = t->parent() ? t->parent()->LocalToWorldMatrix() : engine::Matrix2D::Identity();
    // The fade is taken from the parent upwards because DrawNode applies the canvas's own group;
    // counting that here too would turn a 0.5 into 0.25.
    float alpha = t->parent() ? CanvasGroup::CombinedAlpha(t->parent()->gameObject()) : 1.0f;
    if (alpha <= 0)
        return;
    painter.PushAlpha(alpha);
    DrawNode(painter, t, parentWorld, alpha, &canvas);
    painter.PopAlpha();
}

void CanvasRenderer::DrawCanvases(graphics::Painter& painter, const graphics::Camera* camera) {
    struct Item {
        const Canvas* canvas;
        bool screenSpace;
        int layer, order;
        std::vector<int> path;
    };
    std::vector<Item> items;
    for (Canvas* c : Canvas::AllCanvases()) {
        if (!c->isActiveAndEnabled())
            continue;
        const Canvas* root = c->rootCanvas();
        // A nested canvas without sorting of its own is painted by DrawNode as part of its root's
        // tree.
        if (c != root && !c->overrideSorting)
            continue;
        const graphics::Camera* cam = root->worldCamera.get();
        bool ours;
        bool screenSpace = root->renderMode != RenderMode::WorldSpace;
        if (camera == nullptr) {
            ours = root->renderMode == RenderMode::ScreenSpaceOverlay ||
                   (root->renderMode == RenderMode::ScreenSpaceCamera && !cam);
        } else if (root->renderMode == RenderMode::ScreenSpaceCamera) {
            ours = cam == camera;
        } else if (root->renderMode == RenderMode::WorldSpace) {
            ours = camera->DrawsLayer(c->gameObject()->layer);
        } else {
            ours = false;
        }
        if (!ours)
            continue;
        // The root decided the pass and the space, but layer and order come from the canvas
        // itself, which at this point is a root or overrides sorting.
        items.push_back({c, screenSpace, c->sortingLayerIndex(), c->sortingOrder, HierarchyPath(c->transform())});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.order, a.path) < std::tie(b.layer, b.order, b.path);
    });
    engine::Matrix2D view = painter.view();
    for (const Item& item : items) {
        // Screen-space canvases are laid out in target pixels.
        painter.SetView(item.screenSpace ? engine::Matrix2D::Identity() : view);
        DrawCanvas(painter, *item.canvas);
    }
    painter.SetView(view);
}

}  // namespace ui
