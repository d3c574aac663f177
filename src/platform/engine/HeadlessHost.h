#pragma once
// Runs frames as fast as asked with a fixed delta and no display: tests, tools and batch export use it.
// The renderer, when one is installed, draws each frame into memory.
#include <functional>

namespace engine {

class HeadlessHost {
public:
    explicit HeadlessHost(float fixedDelta = 1.0f / 60.0f) : mDelta(fixedDelta) {}

    float fixedDelta() const { return mDelta; }
    void SetFixedDelta(float delta) { mDelta = delta; }
    // Called at the render step of every frame.
    void SetRenderer(std::function<void()> render) { mRender = std::move(render); }
    // Called before every frame, to feed input for it.
    void SetBeforeFrame(std::function<void()> before) { mBefore = std::move(before); }

    void Frame();
    void RunFrames(int count);
    // Runs frames until `seconds` of game time have passed.
    void RunSeconds(float seconds);
    // Runs frames until the condition holds (checked after each frame); false if `maxFrames` ran out first.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000);

private:
    float mDelta;
    std::function<void()> mRender;
    std::function<void()> mBefore;
};

}  // namespace engine
