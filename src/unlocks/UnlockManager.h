#pragma once
// The registry of collectable units: holds the shared unlock map and answers lookups by marker id. Every walk
// over the units follows the enumeration order UnlockName0 ... UnlockName38, NoUnlock, UnlockNameTest.
#include <cstdint>
#include <memory>

#include "core/MonoSingleton.h"
#include "unlocks/UnlockMap.h"

class UnlockManager : public MonoSingleton<UnlockManager> {
public:
    // The shared map; when none is configured, Init loads the installed catalogue.
    std::shared_ptr<UnlockMap> unlockMap;

    void Init() override;

    // Whether any unit carries the marker id.
    bool ValidUnlock(int index) const;
    // The first unit carrying the marker id, or nullptr.
    Unlockable* GetUnlockable(int index) const;
    // The unlocked flag of the last unit carrying the marker id; false when none does.
    bool IsUnlocked(int index) const;
    // Unlocks (and marks as scanned) every unit carrying the marker id.
    void UnlockIndex(int index);

    // Release rule, run once at start-up: a unit with a marker is available when the local calendar reading
    // `localNowSeconds` (seconds since 1970-01-01 00:00:00 of the local calendar) is past its release instant.
    // Units without marker keep their configured flag.
    static void UpdateAvailability(UnlockMap& aMap, int64_t localNowSeconds);
    // The same against the device clock.
    void UpdateAvailability();
};
