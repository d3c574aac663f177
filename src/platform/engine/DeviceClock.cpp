#include "platform/engine/DeviceClock.h"

#include <ctime>

#include "platform/engine/World.h"

namespace engine {

namespace {
std::function<int64_t()>& Source() {
    static std::function<int64_t()> source;
    static bool hooked = (World::AddResetHook([] { source = nullptr; }), true);
    (void)hooked;
    return source;
}
}  // namespace

int64_t DeviceClock::LocalNowSeconds() {
    if (Source())
        return Source()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The local calendar fields read as if they were UTC: seconds since 1970-01-01 00:00:00 of that calendar.
    return static_cast<int64_t>(timegm(&local));
}

void DeviceClock::Set(std::function<int64_t()> source) {
    Source() = std::move(source);
}
void DeviceClock::SetFixed(int64_t localSeconds) {
    Source() = [localSeconds] { return localSeconds; };
}

}  // namespace engine
