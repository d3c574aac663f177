#pragma once
// How a show request treats the navigation history.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EScreenHistory, int32_t, None = 0, Register = 1, Clear = 2, ClearAndRegister = 3)
