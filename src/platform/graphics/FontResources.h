#pragma once
// Pango keeps its font map for the life of the process. The app hands it back at exit, after its world (and
// with it every text layout) has been torn down; programs that never do (tests, tools) have it done at exit, so
// leak checkers see no false leaks. Fontconfig's own caches stay (platform/engine/LeakSuppressions.h).
typedef struct _PangoContext PangoContext;

namespace graphics {

class FontResources {
public:
    // Registers the release at exit (once).
    static void ReleaseAtExit();
    // The shared pango context of text layouts, released with the fonts.
    static void AdoptContext(PangoContext* context);
    // Releases the shared context and the font map now. Runs once; no text may be laid out afterwards.
    static void Release();
    // True once the fonts are gone (at exit): layouts destroyed later must not touch pango any more.
    static bool released();
};

}  // namespace graphics
