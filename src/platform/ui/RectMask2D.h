#pragma once
// Clips the children of its object to its rect, for drawing and for raycasts, without needing a graphic.
#include "platform/engine/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace ui {

class RectMask2D : public engine::Behaviour, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const override;
};

}  // namespace ui
