#pragma once
// The registry of collectable units: one Unlockable per EUnlocks member. One shared instance is read and
// written by the unlock manager and every screen that shows unlock state, so a change made through one of them
// is seen by all at once.
#include <stdexcept>

#include "screens/EnumMapper.h"
#include "unlocks/EUnlocks.h"
#include "unlocks/Unlockable.h"

class UnlockMap : public EnumMapper<EUnlocks, Unlockable> {
public:
    using EnumMapper<EUnlocks, Unlockable>::operator[];

    // The record for `key`, to change; throws std::out_of_range like the read-only lookup when it is absent.
    Unlockable& operator[](EUnlocks key) {
        auto it = m_Mapping.find(key);
        if (it == m_Mapping.end())
            throw std::out_of_range("The given key '" + engine::Enum<EUnlocks>::Name(key) +
                                    "' was not present in the map of EUnlocks.");
        return it->second;
    }
};
