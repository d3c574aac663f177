#pragma once
// The colour filters a panel's photo can be shown through; `None` is the plain look every panel starts with.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EFilter, int32_t, None = 0, Underwater = 1, Emberdeep = 2, Action = 3, Underground = 4, Night = 5,
         Splosion = 6, Vignette = 7, Sunset = 8)
