#pragma once
// Which camera the app uses, chosen once from the command line: "auto" (the first webcam, else the synthetic
// camera), "synthetic", "file:PATH" (a picture or a video), a device node such as "/dev/video0", or "none".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraSource.h"

namespace camera {

class Cameras {
public:
    static constexpr const char* kAuto = "auto";
    static constexpr const char* kNone = "none";

    // False with the reason when the text names no kind of camera.
    static bool IsValidSelection(std::string_view selection, std::string& error);
    // Chooses the camera (false, and nothing changes, for a selection that is not valid).
    static bool Configure(std::string_view selection, std::string& error);
    static const std::string& selection();
    // At start: a camera named on the command line (a file or a device) that cannot be opened is reported with
    // the reason, and the synthetic camera stands in for it. False when it had to stand in.
    static bool FallBackWhenUnavailable();
    // Mounting applied to every device listed (a camera fixed upside down or on its side).
    static void SetOrientation(int rotationAngle, bool verticallyMirrored);

    // The cameras the app may open, in order; empty for "none".
    static std::vector<CameraDevice> devices();
    // Opens a listed device. Nullptr when it cannot be opened: the reason is logged with the one message
    // for an unavailable camera and returned in `error`.
    static std::unique_ptr<CameraSource> Open(const CameraDevice& device, CameraRequest request, std::string& error);
    // Whether the chosen camera opens now (the desktop's camera permission).
    static bool CanOpen();
};

}  // namespace camera
