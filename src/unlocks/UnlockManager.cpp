/*
 * Answers marker lookups and changes unlock state by walking the shared map linearly in
 * enumeration order. The walks use the map's throwing operator[], so they need a record for every
 * EUnlocks member. Init must have run, or a map been set, before lookups find anything; until then
 * they return null or false.
 */
#include "unlocks/UnlockManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/DeviceClock.h"
#include "unlocks/UnlockCatalogue.h"

void UnlockManager::Init() {
    if (!unlockMap)
        unlockMap = UnlockCatalogue::Load(engine::Application::streamingAssetsPath());
}

bool UnlockManager::ValidUnlock(int index) const {
    return GetUnlockable(index) != nullptr;
}

Unlockable* UnlockManager::GetUnlockable(int index) const {
    if (!unlockMap)
        return nullptr;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        Unlockable& unit = (*unlockMap)[key];
        if (unit.emblemIndex == index)
            return &unit;
    }
    return nullptr;
}

bool UnlockManager::IsUnlocked(int index) const {
    if (!unlockMap)
        return false;
    // Overwritten at each match, so the last one decides. If two units carry marker 5 and just the
    // first is unlocked, the result is false; UnlockIndex sets both, after which they agree.
    bool unlocked = false;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        const Unlockable& unit = (*unlockMap)[key];
        if (unit.emblemIndex == index)
            unlocked = unit.unlocked;
    }
    return unlocked;
}

void UnlockManager::UnlockIndex(int index) {
    if (!unlockMap)
        return;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        Unlockable& unit = (*unlockMap)[key];
        if (unit.emblemIndex == index) {
            unit.unlocked = true;
            // Also set when a unit owned before is scanned again, which moves its gallery state
            // from 2 to 1.
            unit.scanned = true;
        }
    }
}

void UnlockManager::UpdateAvailability(UnlockMap& aMap, int64_t localNowSeconds) {
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        Unlockable& unit = aMap[key];
        if (unit.emblemIndex == -1)
            continue;
        // Replaces the configured flag in both directions. The comparison is strict: for a release
        // at 1000, a clock of 1000 gives false and 1001 gives true.
        unit.available = localNowSeconds > static_cast<int64_t>(engine::ToInt(unit.unlockEpochTime));
    }
}

void UnlockManager::UpdateAvailability() {
    if (unlockMap)
        UpdateAvailability(*unlockMap, engine::DeviceClock::LocalNowSeconds());
}
