#pragma once
// How a sprite fills its rectangle: stretched, nine-sliced, tiled (a whole-texture sprite without border;
// others stretch), partly filled, or fitted keeping its aspect.
namespace graphics {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0..3 the corners
// bottom-left, top-left, top-right, bottom-right; Radial180 0..3 the edges bottom, left, top, right;
// Radial360 0..3 starting at the bottom, right, top, left.

struct SpriteDraw {
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;  // Simple and Filled: fit inside the rect, centred
    bool fillCenter = true;       // Sliced: draw the middle slice
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Sliced: border pixels become border * referencePixelsPerUnit / (sprite pixelsPerUnit * multiplier) units.
    float referencePixelsPerUnit = 100.0f;
    float pixelsPerUnitMultiplier = 1.0f;

    static SpriteDraw Simple(bool preserveAspect = false) {
        SpriteDraw d;
        d.preserveAspect = preserveAspect;
        return d;
    }
    static SpriteDraw Sliced(bool fillCenter = true) {
        SpriteDraw d;
        d.type = ImageType::Sliced;
        d.fillCenter = fillCenter;
        return d;
    }
    static SpriteDraw Filled(float amount, FillMethod method = FillMethod::Radial360, int origin = 0,
                             bool clockwise = true) {
        SpriteDraw d;
        d.type = ImageType::Filled;
        d.fillAmount = amount;
        d.fillMethod = method;
        d.fillOrigin = origin;
        d.fillClockwise = clockwise;
        return d;
    }
};

}  // namespace graphics
