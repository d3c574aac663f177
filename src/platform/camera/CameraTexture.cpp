/*
 * Shows a camera's newest picture as a texture, starting from a black placeholder. Play opens the
 * source, and Update, which surface() also calls, polls it at most once per engine frame and
 * copies a new picture into mSurface. mFrame keeps that picture for GetPixels32, and Stop leaves
 * both in place, so the last image survives the source.
 */
#include "platform/camera/CameraTexture.h"

#include <cstring>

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
    // An open source is kept even when lost, so reopening a lost camera takes a Stop first.
    if (mSource)
        return !mSource->lost();
    std::string error;
    mSource = Cameras::Open(mDevice, mRequest, error);
    // Lets Update poll the new source even if the previous one was already polled in this engine
    // frame.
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
    // Stays true for the rest of the engine frame in which a picture arrived, however often it is
    // asked.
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
    // The surface is rebuilt only when the picture size changes, as with the first frame replacing
    // the placeholder.
    if (!mSurface || mSurface.width() != mFrame->width || mSurface.height() != mFrame->height) {
        mSurface = graphics::Surface(mFrame->width, mFrame->height);
        SetSize(mFrame->width, mFrame->height);
    }
    mSurface.Flush();
    const size_t rowBytes = size_t(mFrame->width) * 4;
    for (int y = 0; y < mFrame->height; ++y)
        std::memcpy(mSurface.row(y), mFrame->pixels.data() + size_t(y) * mFrame->width, rowBytes);
    mSurface.MarkDirty();
    mNewFrameAt = now;
    Touch();
}

std::vector<engine::Color32> CameraTexture::GetPixels32() const {
    if (!mFrame)
        return std::vector<engine::Color32>(size_t(kPlaceholderSize) * kPlaceholderSize, engine::Color32(0, 0, 0, 255));
    std::vector<engine::Color32> out(mFrame->pixels.size());
    const int w = mFrame->width, h = mFrame->height;
    for (int y = 0; y < h; ++y) {
        // Frames are stored top row first but returned bottom row first, so output row 0 reads
        // source row h - 1.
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
