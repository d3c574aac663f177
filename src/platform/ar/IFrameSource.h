#pragma once
// Where the marker recognition gets its pictures: any camera source that can hand over its newest frame. It is
// asked once per engine frame on the main thread and must answer at once.
#include <memory>

#include "platform/ar/IFocusControl.h"
#include "platform/camera/CameraFrame.h"

namespace ar {

class IFrameSource {
public:
    virtual ~IFrameSource() = default;
    // The newest picture, or nullptr while there is none yet.
    virtual std::shared_ptr<const camera::CameraFrame> LatestFrame() = 0;
    // The device's focus controls, or nullptr when it has none.
    virtual IFocusControl* FocusControl() { return nullptr; }
    // Whether pictures are wanted now; a device camera is opened only while they are, so that other parts
    // of the app can use it in between.
    virtual void SetActive(bool active) { (void)active; }
};

}  // namespace ar
