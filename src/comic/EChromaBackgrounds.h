#pragma once
// The stock pictures that can replace a green-screen background in the camera.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EChromaBackgrounds, int32_t, StockBackgroundA = 0, StockBackgroundB = 1, StockBackgroundC = 2)
