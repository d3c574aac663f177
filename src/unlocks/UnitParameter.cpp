/*
 * Unpacks a screen parameter by exact type: the pointer form of std::any_cast gives null instead
 * of throwing on a mismatch, so an empty or foreign value falls through to nullptr.
 */
#include "unlocks/UnitParameter.h"

#include "unlocks/UnlockManager.h"

Unlockable* UnitParameter::From(const std::any& aParameter) {
    if (const auto* unit = std::any_cast<Unlockable*>(&aParameter))
        return *unit;
    if (const auto* key = std::any_cast<EUnlocks>(&aParameter)) {
        UnlockManager* unlocks = UnlockManager::Instance();
        // Checked first because the map's operator[] throws for an absent key.
        if (unlocks->unlockMap && unlocks->unlockMap->ContainsKey(*key))
            return &(*unlocks->unlockMap)[*key];
    }
    return nullptr;
}
