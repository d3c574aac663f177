#pragma once
// Pictures of markers as a camera would see them: each marker at a place, size and pose on a plain background,
// drawn through a pinhole projection and smoothed at its edges. Used to show a marker to the scanner without a
// printer (a file camera), by the benchmarks and by tests.
#include <cstdint>
#include <vector>

#include "platform/camera/CameraFrame.h"

namespace ar {

struct MarkerPose {
    int id = 0;
    float centreX = 0, centreY = 0;  // picture pixels, rows from the top
    float size = 200;                // side of the marker (quiet ring included) when it faces the camera
    float yawDegrees = 0;            // turned about its vertical axis, away from the camera
    float rollDegrees = 0;           // turned in the picture plane
};

class MarkerPicture {
public:
    // A `width` x `height` RGBA picture of grey `background` with the markers drawn on it. Throws
    // std::invalid_argument for an id that is not a tag36h11 code.
    static camera::CameraFrame Compose(int width, int height, const std::vector<MarkerPose>& markers,
                                       uint8_t background = 150);
    // Draws one marker onto a grey picture (rows from the top).
    static void Draw(std::vector<uint8_t>& grey, int width, int height, const MarkerPose& pose);
    // RGBA from a grey picture.
    static camera::CameraFrame FromGrey(const std::vector<uint8_t>& grey, int width, int height);
};

}  // namespace ar
