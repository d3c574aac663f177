#pragma once
// One record of the unlock-state file: a collectable unit, its name, and whether it was unlocked when written.
#include <string>

#include "unlocks/EUnlocks.h"

class SaveData {
public:
    EUnlocks unlock = static_cast<EUnlocks>(0);
    std::string name;  // the EUnlocks member name; written, never read
    bool isunlocked = false;

    bool operator==(const SaveData&) const = default;
};
