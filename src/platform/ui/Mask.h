#pragma once
// Clips the children of its object to the shape of the graphic on the same object (an image's sprite
// alpha, a rounded rect, a texture), for drawing and for raycasts. The graphic itself is drawn only when
// showMaskGraphic is set.
#include "platform/engine/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace graphics {
class Painter;
}

namespace ui {

class Graphic;

class Mask : public engine::Behaviour, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic = true;

    Graphic* graphic() const;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const override;
    // Pushes the clip of the mask's shape.
    void PushClip(graphics::Painter& painter) const;
};

}  // namespace ui
