#pragma once
// The text colour that reads best on a background: the theme's ink on light colours, white on dark ones.
#include "platform/engine/Color.h"
#include "platform/ui/Theme.h"

inline engine::Color ReadableInk(engine::Color background) {
    const float luminance = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
    return luminance > 0.55f ? ui::Theme::kInk : ui::Theme::kLightText;
}
