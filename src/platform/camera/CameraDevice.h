#pragma once
// One camera the app may open: its display name, the id that opens it ("/dev/video0", "synthetic",
// "file:PATH"), and how its picture is mounted.
#include <string>

namespace camera {

struct CameraDevice {
    std::string name;
    std::string id;
    bool isFrontFacing = false;
    // Clockwise angle (0, 90, 180 or 270) by which the picture must be turned to look upright.
    int rotationAngle = 0;
    // The picture arrives upside down and must be mirrored vertically.
    bool verticallyMirrored = false;
};

// What the app asks of a camera when it opens it; sources pick the nearest they can deliver.
struct CameraRequest {
    int width = 1280;
    int height = 720;
    int frameRate = 30;
};

}  // namespace camera
