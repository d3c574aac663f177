/*
 * Request waits a frame, probes with Cameras::CanOpen and stores the answer in gGranted, which
 * HasUserAuthorization reads without probing again.
 */
#include "platform/camera/CameraAuthorization.h"

#include "platform/camera/Cameras.h"
#include "platform/engine/Task.h"

namespace camera {

namespace {
bool gGranted = false;
}

engine::Task<bool> CameraAuthorization::Request() {
    co_await engine::NextFrame();
    gGranted = Cameras::CanOpen();
    co_return gGranted;
}

bool CameraAuthorization::HasUserAuthorization() {
    return gGranted;
}

}  // namespace camera
