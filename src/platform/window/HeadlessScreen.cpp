/*
 * Hooks into a headless host's render step: the constructor installs Render as the host's
 * renderer, and the destructor takes it out again because the callback holds this object's
 * address. Render draws the frame, then saves it if SaveFrameAt asked for its number.
 */
#include "platform/window/HeadlessScreen.h"

#include "platform/engine/Time.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"

namespace window {

HeadlessScreen::HeadlessScreen(engine::HeadlessHost& host, int width, int height) : mHost(host) {
    graphics::Screen::SetResolution(width, height);
    graphics::ImageDecoder::RegisterLoaders();
    mHost.SetRenderer([this] { Render(); });
}

HeadlessScreen::~HeadlessScreen() {
    mHost.SetRenderer({});
}

void HeadlessScreen::Render() {
    graphics::Renderer::RenderFrame();
    ++mFrames;
    auto it = mPending.find(engine::Time::frameCount());
    if (it != mPending.end()) {
        graphics::Screen::SaveFrame(it->second);
        mPending.erase(it);
    }
}

bool HeadlessScreen::SaveFrame(const std::filesystem::path& file) const {
    return graphics::Screen::SaveFrame(file);
}

void HeadlessScreen::SaveFrameAt(int frameNumber, std::filesystem::path file) {
    // A second request for the same frame replaces the first path.
    mPending[frameNumber] = std::move(file);
}

std::vector<engine::Color32> HeadlessScreen::Pixels() const {
    return graphics::Screen::ReadFrame();
}

}  // namespace window
