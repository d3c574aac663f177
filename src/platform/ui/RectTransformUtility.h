#pragma once
// Conversions between screen points (pixels, origin bottom-left) and rect spaces. Under a screen-space
// canvas world units are screen pixels, so the camera is not needed there; elsewhere the camera maps the
// point into the world (no camera: screen and world coincide).
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace graphics {
class Camera;
}

namespace ui {

class RectTransform;

class RectTransformUtility {
public:
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, engine::Vector2 screenPoint,
                                                   const graphics::Camera* camera, engine::Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, engine::Vector2 screenPoint,
                                                   const graphics::Camera* camera, engine::Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, engine::Vector2 screenPoint,
                                             const graphics::Camera* camera = nullptr);
    static engine::Vector2 WorldToScreenPoint(const graphics::Camera* camera, engine::Vector3 worldPoint);
    // Whether world units under `rect` are screen pixels (it sits in a screen-space canvas).
    static bool IsInScreenSpace(const RectTransform* rect);
};

}  // namespace ui
