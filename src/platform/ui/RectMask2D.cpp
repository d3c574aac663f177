/*
 * Lets a raycast through only where the screen point falls inside the object's rect; without a
 * RectTransform nothing is filtered out.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace ui {

bool RectMask2D::IsRaycastLocationValid(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const {
    auto* rt = dynamic_cast<const RectTransform*>(transform());
    return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

}  // namespace ui
