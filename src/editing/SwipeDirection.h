#pragma once
// The direction a finger travelled in a swipe; only Right and Left are ever reported.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(SwipeDirection, int32_t, Up = 0, Down = 1, Right = 2, Left = 3)
