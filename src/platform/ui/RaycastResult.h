#pragma once
// One graphic under a screen point, as a raycast reports it (results come top-most first).
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/graphics/Camera.h"

namespace ui {

class Graphic;

struct RaycastResult {
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<Graphic> graphic;
    engine::Ref<graphics::Camera> eventCamera;
    engine::Vector2 screenPosition;
    engine::Vector3 worldPosition;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int index = 0;  // position in the list of results

    bool isValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace ui
