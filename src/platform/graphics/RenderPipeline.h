#pragma once
// The render passes that upper layers add (the UI draws canvases through them). For each camera the Renderer
// clears the target and runs the camera passes in order; after all cameras it runs the overlay passes on
// the screen (screen-space overlay canvases).
#include <functional>

namespace graphics {

class Camera;
class Painter;

class RenderPipeline {
public:
    using CameraPass = std::function<void(Camera& camera, Painter& painter)>;
    using OverlayPass = std::function<void(Painter& painter)>;

    // Lower `order` runs first; equal orders run in the order added. Returns a handle for RemovePass.
    static int AddPass(CameraPass pass, int order = 0);
    static int AddOverlayPass(OverlayPass pass, int order = 0);
    static void RemovePass(int handle);
    static void RemoveAllPasses();

    static void RunCameraPasses(Camera& camera, Painter& painter);
    static void RunOverlayPasses(Painter& painter);
};

}  // namespace graphics
