/*
 * Shows a camera's newest frame as a drawable surface without copying its pixels. Play opens the
 * source; Update polls it at most once per frame count and swaps frame, surface and size together.
 * Asking for the surface runs Update first, so drawing alone keeps the picture moving. Stop drops
 * only the source, which leaves the last frame and its surface in place.
 */
#include "platform/camera/CameraTexture.h"

#include "platform/camera/Cameras.h"
#include "platform/engine/Time.h"

namespace camera {

CameraTexture::CameraTexture(CameraDevice device, int requestedWidth, int requestedHeight, int requestedFPS)
    : mDevice(std::move(device)), mRequest{requestedWidth, requestedHeight, requestedFPS} {
    name = "CameraTexture " + mDevice.name;
    SetSize(kPlaceholderSize, kPlaceholderSize);
    mSurface = graphics::Surface(kPlaceholderSize, kPlaceholderSize);
    mSurface.Fill(0xff000000u);
}

CameraTexture::~CameraTexture() {
    Stop();
}

bool CameraTexture::Play() {
    // A lost source still occupies the slot, so Play keeps returning false until Stop has cleared
    // it; only the next call opens the camera again.
    if (mSource)
        return !mSource->lost();
    std::string error;
    mSource = Cameras::Open(mDevice, mRequest, error);
    // Forgets the last poll, so a source reopened after Stop is polled even if the old one already
    // was in this frame.
    mUpdatedFrame = -1;
    return mSource != nullptr;
}

void CameraTexture::Stop() {
    if (!mSource)
        return;
    mSource->Stop();
    mSource.reset();
}

bool CameraTexture::didUpdateThisFrame() const {
    return mNewFrameAt == engine::Time::frameCount();
}

void CameraTexture::Update() {
    const int now = engine::Time::frameCount();
    if (!mSource || mUpdatedFrame == now)
        return;
    mUpdatedFrame = now;
    mSource->Update(engine::Time::timeAsDouble());
    auto frame = mSource->TakeNewestFrame();
    if (!frame)
        return;
    mFrame = std::move(frame);
    mSurface = SurfaceOver(mFrame);
    SetSize(mFrame->width, mFrame->height);
    mNewFrameAt = now;
    Touch();
}

graphics::Surface CameraTexture::SurfaceOver(const std::shared_ptr<const CameraFrame>& frame) {
    static cairo_user_data_key_t kFrame;
    // The frame's words are the surface's pixels; nothing draws into a camera's surface.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame->pixels.data()));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, frame->width, frame->height, frame->width * 4);
    // Cairo does not own pixels passed in this way, so a heap-allocated shared_ptr rides along and
    // is deleted with the surface's last reference. Only the address of kFrame matters, as the
    // key.
    cairo_surface_set_user_data(surface, &kFrame, new std::shared_ptr<const CameraFrame>(frame),
                                [](void* held) { delete static_cast<std::shared_ptr<const CameraFrame>*>(held); });
    return graphics::Surface::Adopt(surface);
}

std::vector<engine::Color32> CameraTexture::GetPixels32() const {
    if (!mFrame)
        return std::vector<engine::Color32>(size_t(kPlaceholderSize) * kPlaceholderSize, engine::Color32(0, 0, 0, 255));
    std::vector<engine::Color32> out(mFrame->pixels.size());
    const int w = mFrame->width, h = mFrame->height;
    for (int y = 0; y < h; ++y) {
        // Frames run top row first and the result bottom row first: with h = 720, output row 0
        // reads source row 719.
        const uint32_t* src = mFrame->pixels.data() + size_t(h - 1 - y) * w;
        engine::Color32* dst = out.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            dst[x] = {uint8_t(src[x] >> 16), uint8_t(src[x] >> 8), uint8_t(src[x]), 255};
    }
    return out;
}

const graphics::Surface& CameraTexture::surface() {
    Update();
    return mSurface;
}

}  // namespace camera
