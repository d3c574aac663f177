#pragma once
// The host's render step: clears the screen frame, renders every enabled camera by depth into its target,
// then runs the overlay passes on the screen frame (Screen::frame()).
//
// A target whose drawing would not change keeps its pixels: before drawing, each render texture camera and
// the screen (its cameras and overlay passes together) are replayed into a recording Painter, and when that
// signature equals the one of the target's last drawing (and nothing else wrote the target since) the clear
// and the drawing are skipped. Render textures drawn that way keep their version, so whoever shows them
// stays unchanged too.
#include <cstdint>

namespace graphics {

class Camera;

class Renderer {
public:
    static void RenderFrame();
    // Renders one camera now, always drawing (a camera's explicit Render() comes here).
    static void RenderCamera(Camera& camera);
    // Frames rendered since start (tests and hosts read it).
    static int frameCount();

    // Makes the next frame draw every target in full (for screenshots and tests that draw behind the
    // renderer's back).
    static void RedrawAll();
    // Whether unchanged targets keep their pixels (on by default); off, every frame draws everything.
    static void SetSkipUnchanged(bool skip);
    static bool skipUnchanged();
    // Changes whenever the renderer draws the screen frame (hosts upload the frame only then).
    static uint64_t screenVersion();
    // Cameras whose target the last frame drew (screen cameras count when the screen was drawn).
    static int camerasDrawn();
};

}  // namespace graphics
