#pragma once
// Chooses the scale factor of its screen-space canvas: constant, or so that a reference resolution
// (2048 x 1536 by default) maps onto the actual screen.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

namespace ui {

class CanvasScaler : public engine::Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // Expand: the whole reference area stays visible; Shrink: the reference area covers the screen;
    // MatchWidthOrHeight: blends the width and height ratios logarithmically by `matchWidthOrHeight`.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    engine::Vector2 referenceResolution{2048, 1536};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // for ConstantPixelSize

    float ComputeScaleFactor(engine::Vector2 screenSize) const;
};

}  // namespace ui
