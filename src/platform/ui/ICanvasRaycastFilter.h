#pragma once
// A component that can veto raycast hits on its object's graphics and everything below it (masks, groups).
#include "platform/engine/Vector2.h"

namespace graphics {
class Camera;
}

namespace ui {

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const = 0;
};

}  // namespace ui
