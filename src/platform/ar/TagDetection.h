#pragma once
// One marker found in a picture: its tag id, its corners and centre in picture pixels (rows from the top), and
// how sure the decoder was.
#include <array>

#include "platform/engine/Vector2.h"

namespace ar {

struct TagDetection {
    int id = -1;
    int hamming = 0;           // bits the decoder had to correct
    float decisionMargin = 0;  // mean distance of the data cells from the black/white threshold
    engine::Vector2 centre;
    std::array<engine::Vector2, 4> corners;
};

}  // namespace ar
