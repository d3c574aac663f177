#pragma once
// The headless host's screen: renders every frame into memory at a fixed size, keeps the latest one, and
// writes frames to PNG on request (screenshots of scripted runs, checks in tests).
#include <filesystem>
#include <map>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/HeadlessHost.h"

namespace window {

class HeadlessScreen {
public:
    // Sets the screen size, registers the image loaders and makes `host` render each frame.
    HeadlessScreen(engine::HeadlessHost& host, int width, int height);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // Writes the latest frame now; false with a logged reason when it cannot.
    bool SaveFrame(const std::filesystem::path& file) const;
    // Writes the frame of that engine frame number when it has been rendered (Time::frameCount()).
    void SaveFrameAt(int frameNumber, std::filesystem::path file);
    // The latest frame, straight RGBA, bottom row first.
    std::vector<engine::Color32> Pixels() const;
    int framesRendered() const { return mFrames; }

private:
    void Render();
    engine::HeadlessHost& mHost;
    std::map<int, std::filesystem::path> mPending;
    int mFrames = 0;
};

}  // namespace window
