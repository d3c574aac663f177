#pragma once
// How long a child needs to read the words under a part of a page: a fifth of a second for every single space
// in every text (hidden texts included), so "Look out!" adds 0.2 s and a double space counts twice.
#include <string_view>

#include "platform/engine/Transform.h"

namespace ReadingTime {

constexpr float SECONDS_PER_SPACE = 0.2f;

float ForText(std::string_view text);
float Under(engine::Transform* root);

}  // namespace ReadingTime
