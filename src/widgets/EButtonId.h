#pragma once
// Identifiers under which smart buttons can be found in their registry; buttons with None are not registered.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EButtonId, int32_t, None = 0)
