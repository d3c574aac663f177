#pragma once
// The collectable units, one per toy (value = number + 1). `UnlockNameTest` is the always-open starter content;
// `NoUnlock` names no unit. Loops over all units walk `engine::Enum<EUnlocks>::Values()`: UnlockName0 ...
// UnlockName38, NoUnlock, then UnlockNameTest (ascending as unsigned 32-bit values).
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EUnlocks, int32_t, UnlockName0 = 1, UnlockName1, UnlockName2, UnlockName3, UnlockName4, UnlockName5,
         UnlockName6, UnlockName7, UnlockName8, UnlockName9, UnlockName10, UnlockName11, UnlockName12, UnlockName13,
         UnlockName14, UnlockName15, UnlockName16, UnlockName17, UnlockName18, UnlockName19, UnlockName20, UnlockName21,
         UnlockName22, UnlockName23, UnlockName24, UnlockName25, UnlockName26, UnlockName27, UnlockName28, UnlockName29,
         UnlockName30, UnlockName31, UnlockName32, UnlockName33, UnlockName34, UnlockName35, UnlockName36, UnlockName37,
         UnlockName38, NoUnlock = 999, UnlockNameTest = -1)
