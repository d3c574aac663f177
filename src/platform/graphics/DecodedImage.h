#pragma once
// Pixels a codec produced: straight 8-bit RGBA, row by row from the bottom row (the Texture2D layout).
#include <vector>

#include "platform/engine/Color.h"

namespace graphics {

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the file carried transparency
    std::vector<engine::Color32> pixels;
};

}  // namespace graphics
