/*
 * Carries a screen point into world space, then into a rect's local space, and tests it against
 * the rect there, so rotated and scaled rects work too. Each step builds on the one before and
 * reports failure through its return value, with the output set to zero.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ui {

// Walks up to the root and keeps overwriting the result, so the outermost active canvas decides,
// not the nearest. With no such canvas the answer is false.
bool RectTransformUtility::IsInScreenSpace(const RectTransform* rect) {
    const Canvas* root = nullptr;
    for (const engine::Transform* t = rect; t; t = t->parent()) {
        auto* c = t->gameObject()->GetComponent<Canvas>();
        if (c && c->isActiveAndEnabled())
            root = c;
    }
    return root && root->renderMode != RenderMode::WorldSpace;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, engine::Vector2 screenPoint,
                                                              const graphics::Camera* camera,
                                                              engine::Vector3& worldPoint) {
    worldPoint = {};
    if (!rect)
        return false;
    if (camera && !IsInScreenSpace(rect)) {
        engine::Vector3 w = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        worldPoint = {w.x, w.y, rect->position().z};
    } else {
        // Here the point's pixels already are world units, either under a screen-space canvas or
        // for want of a camera.
        worldPoint = {screenPoint.x, screenPoint.y, rect->position().z};
    }
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, engine::Vector2 screenPoint,
                                                              const graphics::Camera* camera,
                                                              engine::Vector2& localPoint) {
    localPoint = {};
    engine::Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    engine::Matrix2D m = rect->WorldToLocalMatrix();
    if (m.a == 0 && m.b == 0 && m.c == 0 && m.d == 0)
        return false;  // a zero scale has no inverse
    localPoint = m.MultiplyPoint({world.x, world.y});
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, engine::Vector2 screenPoint,
                                                        const graphics::Camera* camera) {
    engine::Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    engine::Rect r = rect->rect();
    // Edges count as inside, so a point on the border shared by two adjoining rects hits both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Takes no rect and so cannot check for a screen-space canvas: a given camera is always applied,
// and callers with points from such a canvas must pass null.
engine::Vector2 RectTransformUtility::WorldToScreenPoint(const graphics::Camera* camera, engine::Vector3 worldPoint) {
    if (!camera)
        return {worldPoint.x, worldPoint.y};
    engine::Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace ui
