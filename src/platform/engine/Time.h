#pragma once
// The frame clock. Game time advances once per frame by the host's delta (scaled by timeScale); with
// captureFramerate > 0 every frame advances it by exactly 1 / captureFramerate.
namespace engine {

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int captureFramerate();
    static void SetCaptureFramerate(int fps);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
