/*
 * Steps the world with a fixed delta, after an optional callback, and repeats that by count, game
 * time or condition.
 */
#include "platform/engine/HeadlessHost.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {

void HeadlessHost::Frame() {
    if (mBefore)
        mBefore();
    World::Get().Step(mDelta, mRender);
}

void HeadlessHost::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void HeadlessHost::RunSeconds(float seconds) {
    // The 1e-6 taken off keeps rounding in the summed time from costing an extra frame.
    double end = Time::timeAsDouble() + seconds - 1e-6;
    while (Time::timeAsDouble() < end)
        Frame();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        Frame();
    }
    // Catches a condition that the last allowed frame made true.
    return condition();
}

}  // namespace engine
