/*
 * Holds the shared pango context and gives it back together with the default font map, either on
 * request or through an exit handler.
 */
#include "platform/graphics/FontResources.h"

#include <pango/pangocairo.h>

#include <cstdlib>
#include <mutex>

namespace graphics {

namespace {
PangoContext* gContext = nullptr;
bool gReleased = false;

void ReleaseOnce() {
    if (gReleased)
        return;
    // Set before anything is freed; an early Release thus turns the exit handler into a no-op.
    gReleased = true;
    if (gContext)
        g_object_unref(gContext);
    gContext = nullptr;
    pango_cairo_font_map_set_default(nullptr);
}
}  // namespace

void FontResources::ReleaseAtExit() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(ReleaseOnce); });
}

void FontResources::Release() {
    ReleaseOnce();
}

bool FontResources::released() {
    return gReleased;
}

void FontResources::AdoptContext(PangoContext* context) {
    ReleaseAtExit();
    gContext = context;
}

}  // namespace graphics
