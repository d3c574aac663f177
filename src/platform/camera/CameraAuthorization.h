#pragma once
// The question an app asks before it opens a camera. On the desktop the answer is "granted" when the chosen
// camera opens, and it arrives a frame later, as a system's answer would.
#include "platform/engine/Task.h"

namespace camera {

class CameraAuthorization {
public:
    // Frame task that ends with the answer.
    static engine::Task<bool> Request();
    // The answer of the last request (false before any).
    static bool HasUserAuthorization();
};

}  // namespace camera
