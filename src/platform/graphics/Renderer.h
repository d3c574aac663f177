#pragma once
// The host's render step: clears the screen frame, renders every enabled camera by depth into its target,
// then runs the overlay passes on the screen frame (Screen::frame()).
//
// A target whose drawing would not change keeps its pixels: before drawing, each render texture camera and
// the screen (its cameras and overlay passes together) are replayed into a recording Painter, and when that
// signature equals the one of the target's last drawing (and nothing else wrote the target since) the clear
// and the drawing are skipped. Render textures drawn that way keep their version, so whoever shows them
// stays unchanged too.
//
// The screen is drawn from one PaintList of all its cameras and overlay passes; compared with the list of the
// frame before, it tells which rectangles changed, and only those are drawn again (on several threads when they
// are large) and shown: a camera picture changing in a popup redraws the popup's picture, not the screen.
#include <cstdint>
#include <vector>

#include "platform/graphics/PixelRect.h"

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
    // The rectangles of the screen frame that the drawing of screenVersion() changed (pixels, origin top-left);
    // the whole frame when it was drawn in full. A host that showed the version before uploads only these.
    static const std::vector<PixelRect>& screenChanges();
    // Tells the renderer that something drew on the screen frame outside it: the next frame is drawn in full.
    static void ScreenDrawnElsewhere();
    // Frames in which the renderer drew anything (a still frame does not count), so that caches age only while
    // something is drawn.
    static uint64_t drawingFrames();
    // Cameras whose target the last frame drew (screen cameras count when the screen was drawn).
    static int camerasDrawn();
};

}  // namespace graphics
