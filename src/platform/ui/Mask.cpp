/*
 * Finds the clip shape for a mask, and the answer to its raycast tests, from the components on its
 * own object.
 */
#include "platform/ui/Mask.h"

#include "platform/engine/GameObject.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace ui {

Graphic* Mask::graphic() const {
    return GetComponent<Graphic>();
}

bool Mask::IsRaycastLocationValid(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const {
    auto* rt = dynamic_cast<const RectTransform*>(transform());
    // Tests the rectangle alone; an object without a RectTransform accepts every point.
    return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

void Mask::PushClip(graphics::Painter& painter) const {
    if (auto* image = GetComponent<Image>()) {
        image->PushClip(painter);
    } else if (auto* raw = GetComponent<RawImage>()) {
        raw->PushClip(painter);
    } else {
        auto* rt = dynamic_cast<const RectTransform*>(transform());
        // With neither kind of image the plain rect is the clip, and without a RectTransform a
        // default Rect is still pushed.
        painter.PushClipRect(rt ? rt->rect() : engine::Rect{});
    }
}

}  // namespace ui
