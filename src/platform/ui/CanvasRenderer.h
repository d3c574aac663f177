#pragma once
// Draws canvases through the graphics render passes. Screen-space overlay canvases (and camera canvases
// without a camera) are drawn on the screen after all cameras; camera canvases by their camera; world-space
// canvases by every camera that draws their object's layer. Within a pass canvases are drawn by sorting
// layer, sorting order and hierarchy order, each tree depth first (the last child on top), with canvas group
// alpha and mask clips applied to the subtrees below them.
namespace graphics {
class Camera;
class Painter;
}  // namespace graphics

namespace ui {

class Canvas;

class CanvasRenderer {
public:
    // Adds the UI's render passes once (canvases call it when they are enabled).
    static void EnsureInstalled();
    // Draws the canvases that belong to `camera`'s pass (nullptr: the screen overlay pass).
    static void DrawCanvases(graphics::Painter& painter, const graphics::Camera* camera);
    // Draws one canvas tree (nested canvases that override sorting are left to their own turn).
    static void DrawCanvas(graphics::Painter& painter, const Canvas& canvas);
};

}  // namespace ui
