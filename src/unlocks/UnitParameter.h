#pragma once
// The unit a screen is shown for, passed either as the unit itself (Unlockable*) or by its identifier (EUnlocks,
// looked up in the unlock manager's shared map); nullptr for anything else.
#include <any>

#include "unlocks/Unlockable.h"

class UnitParameter {
public:
    static Unlockable* From(const std::any& aParameter);
};
