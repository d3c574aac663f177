#pragma once
// The tints a selectable shows in each of its states.
#include "platform/engine/Color.h"

namespace ui {

struct ColorBlock {
    engine::Color normalColor = engine::Color::white();
    engine::Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    engine::Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

}  // namespace ui
