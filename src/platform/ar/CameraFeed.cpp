/*
 * Opens the first listed camera on demand and hands out its newest picture. SetActive records the
 * wish and closes the device when pictures are no longer wanted; opening waits for the next
 * LatestFrame call, which also updates the device. The last picture stays in mLatest, so callers
 * still get it while the camera is closed or has nothing new.
 */
#include "platform/ar/CameraFeed.h"

#include <optional>

#include "platform/camera/Cameras.h"
#include "platform/engine/Time.h"

namespace ar {

namespace {

std::optional<camera::FocusMode> DeviceMode(FocusMode mode) {
    switch (mode) {
        case FocusMode::ContinuousAuto:
            return camera::FocusMode::Continuous;
        case FocusMode::TriggerAuto:
            return camera::FocusMode::Triggered;
        default:
            return std::nullopt;
    }
}

}  // namespace

CameraFeed::~CameraFeed() {
    Close();
}

void CameraFeed::SetActive(bool active) {
    if (active == mActive)
        return;
    mActive = active;
    // Switching off and on again allows one new attempt; without the flag, LatestFrame would retry
    // a failed open on every call.
    mOpenFailed = false;
    if (!active)
        Close();
}

void CameraFeed::Open() {
    const auto devices = camera::Cameras::devices();
    if (devices.empty()) {
        mOpenFailed = true;
        return;
    }
    std::string error;
    mSource = camera::Cameras::Open(devices.front(), camera::CameraRequest{1280, 720, 30}, error);
    if (!mSource) {
        mOpenFailed = true;  // Open has logged why
        return;
    }
    if (auto mode = DeviceMode(mFocusMode))
        mSource->SetFocusMode(*mode);
}

void CameraFeed::Close() {
    if (mSource)
        mSource->Stop();
    mSource.reset();
}

std::shared_ptr<const camera::CameraFrame> CameraFeed::LatestFrame() {
    if (!mActive)
        return mLatest;
    if (!mSource && !mOpenFailed)
        Open();
    if (!mSource)
        return mLatest;
    mSource->Update(engine::Time::timeAsDouble());
    if (std::shared_ptr<const camera::CameraFrame> frame = mSource->TakeNewestFrame())
        mLatest = std::move(frame);
    return mLatest;
}

bool CameraFeed::SupportsFocusMode(FocusMode mode) const {
    return DeviceMode(mode).has_value();
}

bool CameraFeed::SetFocusMode(FocusMode mode) {
    mFocusMode = mode;
    auto device = DeviceMode(mode);
    // A mode without a device equivalent is still stored, and the next Open then leaves the
    // device's focus alone.
    if (!device)
        return false;
    // Remembered for the next open when the camera is closed now.
    return !mSource || mSource->SetFocusMode(*device);
}

}  // namespace ar
