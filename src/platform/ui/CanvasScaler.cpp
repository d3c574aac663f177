/*
 * Turns a screen size into one scale factor; any size that is not positive, or a constant factor
 * that is not, yields 1.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace ui {

float CanvasScaler::ComputeScaleFactor(engine::Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float rx = screen.x / referenceResolution.x;
    float ry = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight: {
            float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Mixing exponents lets opposite ratios cancel: rx 2 and ry 0.5 at t 0.5 give 2^0 = 1,
            // where a plain average would give 1.25.
            return std::pow(2.0f, std::log2(rx) * (1 - t) + std::log2(ry) * t);
        }
    }
    return 1.0f;
}

}  // namespace ui
