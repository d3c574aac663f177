/*
 * Subtracts the world clock's unscaled time at construction from its current value: 12.5 minus
 * 10.0 reads 2.5 seconds.
 */
#include "platform/video/RecordingClock.h"

#include "platform/engine/World.h"

namespace video {

namespace {
double Now() {
    return engine::World::Get().clock().unscaledTime;
}
}  // namespace

RecordingClock::RecordingClock() : mStart(Now()) {}

double RecordingClock::time() const {
    return Now() - mStart;
}

}  // namespace video
