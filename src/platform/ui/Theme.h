#pragma once
// The look of every screen in one place: colours, corner radii, font and sizes in reference units of the
// 2048 x 1536 canvas. Buttons are big (never below 120 x 120) because small children tap them.
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

namespace ui {

class Theme {
public:
    static constexpr engine::Vector2 kReferenceResolution{2048, 1536};

    static constexpr engine::Color kBackground{0.494f, 0.784f, 0.949f, 1};  // sky blue
    static constexpr engine::Color kPanel{1.0f, 0.973f, 0.906f, 1};         // cream
    static constexpr engine::Color kPrimary{1.0f, 0.541f, 0.169f, 1};       // orange
    static constexpr engine::Color kSecondary{0.169f, 0.722f, 0.659f, 1};   // teal
    static constexpr engine::Color kAccent{1.0f, 0.824f, 0.247f, 1};        // yellow
    static constexpr engine::Color kHighlight{1.0f, 0.435f, 0.647f, 1};     // pink
    static constexpr engine::Color kInk{0.122f, 0.114f, 0.212f, 1};         // outlines and dark text
    static constexpr engine::Color kLightText{1, 1, 1, 1};
    static constexpr engine::Color kDisabled{0.722f, 0.722f, 0.784f, 1};
    static constexpr engine::Color kTrack{0.122f, 0.114f, 0.212f, 0.25f};  // slider and toggle tracks

    // The keyboard focus ring: a light band between dark edges, so that it stands out on every colour of the app.
    static constexpr engine::Color kFocusRing{1, 1, 1, 1};
    static constexpr engine::Color kFocusRingEdge = kInk;
    static constexpr float kFocusRingWidth = 16;
    static constexpr float kFocusRingEdgeWidth = 6;
    static constexpr float kFocusRingGap = 10;  // between the control and the ring

    static constexpr float kPanelRadius = 48;
    static constexpr float kButtonRadius = 36;
    static constexpr float kMinButtonSize = 120;
    static constexpr float kButtonSize = 160;
    static constexpr float kSpacing = 24;
    static constexpr float kPadding = 32;

    static constexpr const char* kFont = "Comic Neue";
    static constexpr float kTitleSize = 96;
    static constexpr float kButtonLabelSize = 44;
    static constexpr float kBodySize = 40;
};

}  // namespace ui
