/*
 * Static accessors over the World's single clock; nothing is stored here, and the setters change
 * the values held in that clock.
 */
#include "platform/engine/Time.h"

#include "platform/engine/World.h"

namespace engine {

namespace {
World::Clock& C() {
    return World::Get().clock();
}
}  // namespace

float Time::time() {
    // The clock counts in double and is narrowed here; timeAsDouble keeps the precision that waits
    // compare against.
    return static_cast<float>(C().time);
}
double Time::timeAsDouble() {
    return C().time;
}
float Time::deltaTime() {
    return C().deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
int Time::frameCount() {
    return C().frameCount;
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so scaled time can stop but not run backwards.
    C().timeScale = scale < 0 ? 0 : scale;
}
int Time::captureFramerate() {
    return C().captureFramerate;
}
void Time::SetCaptureFramerate(int fps) {
    // Negative rates become 0, which turns fixed-step capture off.
    C().captureFramerate = fps < 0 ? 0 : fps;
}
float Time::maximumDeltaTime() {
    return C().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    C().maximumDeltaTime = seconds;
}

}  // namespace engine
