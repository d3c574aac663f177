#pragma once
// Fontconfig and pango keep their font caches for the life of the process. Whatever uses fonts (text
// layouts, SVG text) asks for them to be handed back at exit, so leak checkers see no false leaks.
typedef struct _PangoContext PangoContext;

namespace graphics {

class FontResources {
public:
    // Registers the release at exit (once).
    static void ReleaseAtExit();
    // The shared pango context of text layouts, released with the fonts.
    static void AdoptContext(PangoContext* context);
    // True once the fonts are gone (at exit): layouts destroyed later must not touch pango any more.
    static bool released();
};

}  // namespace graphics
