#pragma once
// Finds the graphics under a screen point, top-most first, in the order canvases draw them: overlay
// canvases above camera canvases above world-space canvases, then camera depth, sorting layer, sorting
// order and hierarchy order. Graphics that are not raycast targets, and hits vetoed by a mask or by a
// canvas group that does not block raycasts, are left out.
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/ui/RaycastResult.h"

namespace ui {

class Graphic;

class GraphicRaycaster {
public:
    static void RaycastAll(engine::Vector2 screenPoint, std::vector<RaycastResult>& results);
    static std::vector<RaycastResult> RaycastAll(engine::Vector2 screenPoint);
    // Orders two graphics as drawn: negative when `a` is drawn below `b`.
    static int CompareDrawOrder(const Graphic* a, const Graphic* b);
};

}  // namespace ui
