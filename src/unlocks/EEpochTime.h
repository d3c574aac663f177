#pragma once
// Release instants of the collectable units, as seconds since 1970-01-01 00:00:00; the names are the dates.
// `January_19_2038` is a date that effectively never comes.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EEpochTime, int32_t, January_1_1970 = 0, December_1_2018 = 1543622400, November_1_2019 = 1572566400,
         March_1_2020 = 1583020800, June_1_2020 = 1590969600, September_1_2020 = 1598918400,
         January_19_2038 = 2147472000)
