#pragma once
// The colour sets of a comic (main and secondary colour); `NoColor` leaves a loaded comic's colours alone.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EColors, int32_t, ColorSet0 = 0, ColorSet1, ColorSet2, ColorSet3, ColorSet4, ColorSet5, ColorSet6, ColorSet7,
         ColorSet8, ColorSet9, ColorSet10, ColorSet11, ColorSet12, ColorSet13, ColorSet14, NoColor = 15)
