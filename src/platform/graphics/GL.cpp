/*
 * Fills the active render texture or, without one, the screen frame, and reports screen writes to
 * the Renderer.
 */
#include "platform/graphics/GL.h"

#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"

namespace graphics {

void GL::Clear(bool clearDepth, bool clearColor, engine::Color backgroundColor) {
    (void)clearDepth;
    if (!clearColor)
        return;
    if (RenderTexture* rt = RenderTexture::active()) {
        rt->Clear(backgroundColor);
    } else {
        // The frame takes premultiplied pixels, while the render texture is handed the plain
        // colour.
        Screen::frame().Fill(PixelConvert::Premultiply(engine::Color32::From(backgroundColor)));
        Renderer::ScreenDrawnElsewhere();
    }
}

}  // namespace graphics
