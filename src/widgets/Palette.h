#pragma once
// The app's colours beyond the toolkit theme's: the red of a way back or out, the green of a yes, and the ink
// shades laid over a screen behind a popup.
#include "platform/engine/Color.h"

namespace widgets {

inline constexpr engine::Color kRed{0.937f, 0.325f, 0.314f, 1};
inline constexpr engine::Color kGreen{0.298f, 0.733f, 0.361f, 1};
// Behind a popup over a screen that stays in sight.
inline constexpr engine::Color kDim{0.122f, 0.114f, 0.212f, 0.6f};
// Behind the camera and the panel editor, which take the child's whole attention.
inline constexpr engine::Color kDeepDim{0.122f, 0.114f, 0.212f, 0.85f};

}  // namespace widgets
