#pragma once
// Finds tag36h11 markers in camera pictures with the AprilTag library, tuned for 1280 x 720 pictures of a
// printed marker held at arm's length: the quads are searched at half resolution and decoded at full
// resolution, and a decode is kept only when it needed few corrections and its cells stood clearly apart, so a
// blurred, half-covered or noisy picture yields nothing rather than a wrong id. One detector per thread.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ar/TagDetection.h"
#include "platform/ar/TagFamily.h"
#include "platform/camera/CameraFrame.h"

struct apriltag_detector;

namespace ar {

class TagDetector {
public:
    struct Settings {
        float decimate = 2.0f;   // quad search at 1/decimate resolution
        float blurSigma = 0.0f;  // no extra blur: printed markers are sharp enough
        int maxHamming = 1;      // bits a kept decode may have corrected
        float minDecisionMargin = 25.0f;
        int minWhiteBlackDiff = 20;  // ignore regions without real contrast (noise, shadows)
        int minClusterPixels = 20;
        // Pictures larger than this are refused (a bad source must not stall the worker).
        int maxPixels = 4096 * 2304;
    };

    // Throws std::runtime_error when the library cannot make a detector.
    TagDetector();
    explicit TagDetector(const Settings& settings);
    ~TagDetector();
    TagDetector(const TagDetector&) = delete;
    TagDetector& operator=(const TagDetector&) = delete;

    const Settings& settings() const { return mSettings; }

    // The markers in a grey picture (rows from the top, `stride` bytes per row), each id once (the surest).
    std::vector<TagDetection> Detect(std::span<const uint8_t> grey, int width, int height, int stride);
    // The same for an RGBA camera frame; nothing for an invalid one.
    std::vector<TagDetection> Detect(const camera::CameraFrame& frame);

private:
    Settings mSettings;
    TagFamily::Owned mFamily;  // outlives the detector, which holds its decode table
    apriltag_detector* mDetector = nullptr;
    std::vector<uint8_t> mGrey;
};

}  // namespace ar
