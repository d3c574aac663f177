#pragma once
// The host's render step: clears the screen frame, renders every enabled camera by depth into its target,
// then runs the overlay passes on the screen frame (Screen::frame()).
namespace graphics {

class Camera;

class Renderer {
public:
    static void RenderFrame();
    static void RenderCamera(Camera& camera);
    // Frames rendered since start (tests and hosts read it).
    static int frameCount();
};

}  // namespace graphics
