/*
 * Shades the source first, then paints the result with cairo over the whole target and reports the
 * change to the target or the Renderer.
 */
#include "platform/graphics/Graphics.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/ShadedImageCache.h"

namespace graphics {

void Graphics::Blit(Texture* source, RenderTexture* target, const Material* material) {
    if (!engine::IsAlive(source))
        return;
    if (!engine::IsAlive(target))
        target = RenderTexture::active();
    const Surface dst = target ? target->surface() : Screen::frame();
    const Surface pic = ShadedImageCache::Shaded(source, material);
    // When shading yields the target's own surface, painting would read and write the same pixels,
    // so nothing is drawn.
    if (!dst || !pic || pic.get() == dst.get())
        return;
    cairo_t* cr = cairo_create(dst.get());
    // A 100 pixel wide picture on a 400 pixel wide target is scaled by 4.
    cairo_scale(cr, double(dst.width()) / pic.width(), double(dst.height()) / pic.height());
    cairo_set_source_surface(cr, pic.get(), 0, 0);
    // Repeats edge pixels outwards, so bilinear filtering does not mix transparency into the
    // borders.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             source->filterMode == FilterMode::Point ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    dst.Flush();
    if (target)
        target->MarkChanged();
    else
        Renderer::ScreenDrawnElsewhere();
}

}  // namespace graphics
