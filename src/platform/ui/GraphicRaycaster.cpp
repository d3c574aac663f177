/*
 * Turns a screen point into a list of hit graphics sorted top-most first. RaycastAll maps the
 * point into the world once per world-space camera, drops graphics whose rectangle it misses, then
 * finds the canvas, retests world-space hits with that canvas's own camera and lets
 * Graphic::Raycast veto the hit. Survivors get a key from KeyOf and are ordered by Compare;
 * CompareDrawOrder uses the same two functions, so both agree on what lies above what.
 */
#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>
#include <tuple>

#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {

// Sibling indices from the scene root down to `t`: ancestors sort before descendants, earlier siblings first.
std::vector<int> HierarchyPath(const engine::Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent())
        path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Fields are compared in the order declared, and a larger value means drawn later, nearer the top.
struct SortKey {
    int space = 0;  // 2 overlay, 1 screen space with a camera, 0 world space
    float cameraDepth = 0;
    int layer = 0;
    int order = 0;
    std::vector<int> path;
};

// The graphic must have an enabled canvas on or above it, because the result of canvas() is used
// unchecked; RaycastAll tests for that before calling.
SortKey KeyOf(const Graphic* g) {
    SortKey k;
    const Canvas* canvas = g->canvas();
    const Canvas* root = canvas->rootCanvas();
    const Canvas* sorting = canvas->sortingCanvas();
    const graphics::Camera* cam = root->worldCamera.get();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay ||
        (root->renderMode == RenderMode::ScreenSpaceCamera && !cam)) {
        // A camera canvas without a camera ranks as an overlay. cameraDepth stays 0 here, so
        // overlays differ only by layer, order and path.
        k.space = 2;
    } else {
        k.space = root->renderMode == RenderMode::ScreenSpaceCamera ? 1 : 0;
        k.cameraDepth = cam ? cam->depth : 0;
    }
    k.layer = sorting->sortingLayerIndex();
    k.order = sorting->sortingOrder;
    k.path = HierarchyPath(g->transform());
    return k;
}

int Compare(const SortKey& a, const SortKey& b) {
    auto ta = std::tie(a.space, a.cameraDepth, a.layer, a.order);
    auto tb = std::tie(b.space, b.cameraDepth, b.layer, b.order);
    if (ta < tb)
        return -1;
    if (tb < ta)
        return 1;
    // Paths compare element by element: {0, 1, 5} is below {0, 2}, and {0, 2} is below its own
    // child {0, 2, 0}, so children land on top of their parents.
    if (a.path < b.path)
        return -1;
    if (b.path < a.path)
        return 1;
    return 0;
}

// Only a world-space canvas falls back to the main camera. On null, RaycastAll tests the screen
// point itself.
const graphics::Camera* EventCameraOf(const Canvas* root) {
    if (root->renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    if (root->worldCamera)
        return root->worldCamera.get();
    return root->renderMode == RenderMode::WorldSpace ? graphics::Camera::main() : nullptr;
}

// World matrices of graphics, reusing the parent's matrix for consecutive siblings (registration order keeps
// siblings together, so most graphics skip the walk up their parents).
class WorldMatrices {
public:
    engine::Matrix2D Of(const RectTransform* rt) {
        const engine::Transform* parent = rt->parent();
        if (!parent)
            return rt->LocalMatrix();
        // The cached matrix would go stale if the parent moved, so an instance should serve a
        // single pass over the graphics, as in RaycastAll.
        if (parent != mParent) {
            mParent = parent;
            mParentWorld = parent->LocalToWorldMatrix();
        }
        return mParentWorld * rt->LocalMatrix();
    }

private:
    const engine::Transform* mParent = nullptr;
    engine::Matrix2D mParentWorld;
};

bool Contains(const RectTransform* rt, const engine::Matrix2D& m, engine::Vector2 world) {
    // A zero determinant, for example from a zero scale on one axis, means there is no inverse and
    // no area to hit.
    if (m.Determinant() == 0)
        return false;
    engine::Vector2 local = m.Inverse().MultiplyPoint(world);
    engine::Rect r = rt->rect();
    // All four edges count as inside, so a point on the border shared by two neighbours hits both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace

int GraphicRaycaster::CompareDrawOrder(const Graphic* a, const Graphic* b) {
    return Compare(KeyOf(a), KeyOf(b));
}

void GraphicRaycaster::RaycastAll(engine::Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    // The world points the screen point maps to: itself for screen space, and one per world-space camera.
    struct Mapping {
        const graphics::Camera* camera;
        engine::Vector2 world;
    };
    std::vector<Mapping> worldMappings;
    for (Canvas* c : Canvas::AllCanvases()) {
        if (!c->isRootCanvas() || c->renderMode != RenderMode::WorldSpace)
            continue;
        const graphics::Camera* cam = EventCameraOf(c);
        if (!cam)
            continue;
        // Canvases sharing a camera share one mapping, which keeps the per-graphic loop below
        // short.
        bool known =
            std::any_of(worldMappings.begin(), worldMappings.end(), [&](const Mapping& m) { return m.camera == cam; });
        if (!known) {
            engine::Vector3 w = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
            worldMappings.push_back({cam, {w.x, w.y}});
        }
    }

    struct Hit {
        Graphic* graphic;
        const graphics::Camera* camera;
        engine::Vector2 world;
        SortKey key;
    };
    std::vector<Hit> hits;
    WorldMatrices matrices;
    for (Graphic* g : Graphic::RegisteredGraphics()) {
        if (!g->raycastTarget())
            continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt)
            continue;
        engine::Matrix2D m = matrices.Of(rt);
        bool screenHit = Contains(rt, m, screenPoint);
        // This is only a first filter: the camera that matched need not be the one this graphic's
        // canvas uses. It spares graphics the point misses the climb to their canvas.
        const Mapping* worldHit = nullptr;
        for (const Mapping& wm : worldMappings) {
            if (Contains(rt, m, wm.world)) {
                worldHit = &wm;
                break;
            }
        }
        if (!screenHit && !worldHit)
            continue;
        Canvas* canvas = g->canvas();
        if (!canvas)
            continue;
        const Canvas* root = canvas->rootCanvas();
        const graphics::Camera* cam = EventCameraOf(root);
        engine::Vector2 world;
        // Screen-space rectangles are compared with the raw screen point, even when the canvas has
        // a camera.
        if (root->renderMode != RenderMode::WorldSpace) {
            if (!screenHit)
                continue;
            world = screenPoint;
        } else {
            if (!cam) {
                if (!screenHit)
                    continue;
                world = screenPoint;
            } else {
                // The match above may have come through another canvas's camera, so the point is
                // mapped and tested again with the right one.
                engine::Vector3 w = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
                world = {w.x, w.y};
                if (!Contains(rt, m, world))
                    continue;
            }
        }
        if (!g->Raycast(screenPoint, cam))
            continue;
        hits.push_back({g, cam, world, KeyOf(g)});
    }
    // Descending order puts the top-most hit first, at index 0; equal keys keep their registry
    // order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return Compare(a.key, b.key) > 0; });
    for (const Hit& h : hits) {
        RaycastResult r;
        r.gameObject = h.graphic->gameObject();
        r.graphic = h.graphic;
        r.eventCamera = const_cast<graphics::Camera*>(h.camera);
        r.screenPosition = screenPoint;
        r.worldPosition = {h.world.x, h.world.y, h.graphic->transform()->position().z};
        r.sortingLayer = h.key.layer;
        r.sortingOrder = h.key.order;
        r.index = static_cast<int>(results.size());
        results.push_back(r);
    }
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(engine::Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

}  // namespace ui
