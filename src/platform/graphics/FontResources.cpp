#include "platform/graphics/FontResources.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <mutex>

// Whether a leak checker watches this build (AddressSanitizer's leak check, with GCC or clang).
#if defined(__SANITIZE_ADDRESS__)
#define QCM_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QCM_LEAK_CHECKED 1
#endif
#endif

namespace graphics {

namespace {
PangoContext* gContext = nullptr;
bool gReleased = false;

void ReleaseOnce() {
    if (gReleased)
        return;
    gReleased = true;
    if (gContext)
        g_object_unref(gContext);
    gContext = nullptr;
    pango_cairo_font_map_set_default(nullptr);
#ifdef QCM_LEAK_CHECKED
    // Fontconfig asserts when its caches are finalised while fonts still reference them; without a leak
    // checker the process simply ends with them.
    FcFini();
#endif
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
