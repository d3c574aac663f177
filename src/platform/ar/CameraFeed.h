#pragma once
// The AR camera's pictures from the app's chosen camera (a webcam, a file or the synthetic camera). The device
// is opened while pictures are wanted and closed otherwise, and its focus controls serve the AR focus modes.
#include <memory>

#include "platform/ar/IFrameSource.h"
#include "platform/camera/CameraSource.h"

namespace ar {

class CameraFeed : public IFrameSource, public IFocusControl {
public:
    CameraFeed() = default;
    ~CameraFeed() override;

    std::shared_ptr<const camera::CameraFrame> LatestFrame() override;
    IFocusControl* FocusControl() override { return this; }
    void SetActive(bool active) override;

    bool SupportsFocusMode(FocusMode mode) const override;
    bool SetFocusMode(FocusMode mode) override;

private:
    void Open();
    void Close();

    bool mActive = false;
    bool mOpenFailed = false;  // one failed open is reported once, until pictures are wanted again
    FocusMode mFocusMode = FocusMode::ContinuousAuto;
    std::unique_ptr<camera::CameraSource> mSource;
    std::shared_ptr<const camera::CameraFrame> mLatest;
};

}  // namespace ar
