#pragma once
// The device's local wall clock, behind one interface so that tests can set it. Logic uses game time; only
// code that must compare against calendar dates (release dates of unlockable items) asks this clock.
#include <cstdint>
#include <functional>

namespace engine {

class DeviceClock {
public:
    // Local calendar date-time as seconds since 1970-01-01 00:00:00 of the same calendar (no time zone).
    static int64_t LocalNowSeconds();
    // Overrides the clock (tests); an empty function restores the real one.
    static void Set(std::function<int64_t()> source);
    static void SetFixed(int64_t localSeconds);
};

}  // namespace engine
