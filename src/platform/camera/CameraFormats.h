#pragma once
// The picture formats and sizes cameras offer, and turning their pixels into frames.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/camera/CameraFrame.h"

namespace camera {

struct FrameSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const FrameSize&) const = default;
};

class CameraFormats {
public:
    // The offered size closest to the requested one (least |dw| + |dh|; on a tie the larger picture), or
    // {0, 0} when nothing is offered.
    static FrameSize NearestSize(std::span<const FrameSize> offered, FrameSize requested);
    // Packed YUYV 4:2:2 (`stride` bytes a row) into `frame`, which has the picture's size. BT.601 limited range.
    static void YuyvToFrame(const uint8_t* yuyv, int stride, CameraFrame& frame);
    // A motion-JPEG picture into `frame` (resized to the picture); false with the reason when it does not decode.
    static bool MjpegToFrame(std::span<const uint8_t> jpeg, CameraFrame& frame, std::string& error);
    // Straight RGBA pixels, bottom row first (decoded images, textures), into `frame` of that size.
    static void BottomUpToFrame(std::span<const engine::Color32> pixels, int width, int height, CameraFrame& frame);
};

}  // namespace camera
