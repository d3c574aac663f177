#pragma once
// Where content sits in a rectangle; the same nine anchors as text alignment uses.
#include "platform/graphics/TextStyle.h"

namespace ui {

using TextAnchor = graphics::TextAnchor;

}  // namespace ui
