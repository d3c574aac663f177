#pragma once
// The background music tracks of a comic; `None` (-1) is a stored value meaning the comic has no music.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EComicMusic, int32_t, None = -1, Adventure = 0, Cat = 1, Chase = 2, Chirpy = 3, Creepy = 4, Fanfare = 5,
         High_Drama = 6, Safari = 7, Swede = 8, Western_Showdown = 9, Wonderland = 10)
