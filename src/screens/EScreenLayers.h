#pragma once
// The six stacked screen layers, bottom to top; their position in this order, not the number, decides stacking.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EScreenLayers, int32_t, Back = 1, Main = 2, Loading = 3, Popup = 4, Overlay = 5, Top = 99)
