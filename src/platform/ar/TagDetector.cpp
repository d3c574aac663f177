/*
 * Wraps one AprilTag detector and the family it decodes with. A colour frame is first reduced to
 * grey in a buffer kept between calls, then takes the same path as a grey picture: size checks,
 * the library's detection, the filter on corrections and margin, and a choice of one detection per
 * id. The results are copied into our own type before the library's list is freed. Because the
 * buffer and the detector are reused, calls on one object must not overlap.
 */
#include "platform/ar/TagDetector.h"

#include <apriltag/apriltag.h>

#include <bit>
#include <map>
#include <stdexcept>

#include "platform/ar/TagFamily.h"

namespace ar {

TagDetector::TagDetector() : TagDetector(Settings{}) {}

TagDetector::TagDetector(const Settings& settings) : mSettings(settings), mFamily(TagFamily::Create()) {
    mDetector = apriltag_detector_create();
    if (!mDetector)
        throw std::runtime_error("The AprilTag detector cannot be created (out of memory).");
    // The decode table covers up to 2 corrected bits. Settings::maxHamming filters afterwards, so
    // raising it above 2 admits nothing more.
    apriltag_detector_add_family_bits(mDetector, mFamily.get(), 2);
    if (!mFamily->impl) {
        // The destructor does not run when a constructor throws, so the detector is released by
        // hand here; mFamily releases itself.
        apriltag_detector_destroy(mDetector);
        throw std::runtime_error("The AprilTag decode table cannot be made (out of memory).");
    }
    mDetector->nthreads = 1;
    mDetector->quad_decimate = settings.decimate;
    mDetector->quad_sigma = settings.blurSigma;
    mDetector->refine_edges = true;
    mDetector->decode_sharpening = 0.25;
    mDetector->qtp.min_white_black_diff = settings.minWhiteBlackDiff;
    mDetector->qtp.min_cluster_pixels = settings.minClusterPixels;
}

TagDetector::~TagDetector() {
    apriltag_detector_destroy(mDetector);
}

// Unsuitable input gives an empty result, not an exception. The last row needs no padding: width
// 1280, height 720 and stride 1300 require 1300 * 719 + 1280 = 935980 bytes.
std::vector<TagDetection> TagDetector::Detect(std::span<const uint8_t> grey, int width, int height, int stride) {
    std::vector<TagDetection> out;
    // The library needs a few pixels to work with; a tag smaller than this cannot be decoded anyway.
    if (width < 16 || height < 16 || stride < width || static_cast<int64_t>(width) * height > mSettings.maxPixels ||
        grey.size() < static_cast<size_t>(stride) * static_cast<size_t>(height - 1) + static_cast<size_t>(width))
        return out;
    // The library reads the picture but takes a non-const pointer.
    image_u8_t image{width, height, stride, const_cast<uint8_t*>(grey.data())};
    zarray_t* found = apriltag_detector_detect(mDetector, &image);
    // Keyed by id, which leaves one detection per id and returns them in ascending order.
    std::map<int, TagDetection> best;
    for (int i = 0; i < zarray_size(found); ++i) {
        apriltag_detection_t* d = nullptr;
        zarray_get(found, i, &d);
        if (d->hamming > mSettings.maxHamming || d->decision_margin < mSettings.minDecisionMargin)
            continue;
        TagDetection t;
        t.id = d->id;
        t.hamming = d->hamming;
        t.decisionMargin = d->decision_margin;
        t.centre = {static_cast<float>(d->c[0]), static_cast<float>(d->c[1])};
        for (int k = 0; k < 4; ++k)
            t.corners[static_cast<size_t>(k)] = {static_cast<float>(d->p[k][0]), static_cast<float>(d->p[k][1])};
        auto it = best.find(t.id);
        // On equal margins the first one found stays.
        if (it == best.end() || it->second.decisionMargin < t.decisionMargin)
            best[t.id] = t;
    }
    apriltag_detections_destroy(found);
    out.reserve(best.size());
    for (auto& [id, t] : best)
        out.push_back(t);
    return out;
}

std::vector<TagDetection> TagDetector::Detect(const camera::CameraFrame& frame) {
    if (!frame.Valid())
        return {};
    const size_t pixels = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    mGrey.resize(pixels);
    // Straight from the camera's 0xFFRRGGBB words to grey, in one pass. Byte reads are the fastest way through
    // the words where their bytes lie in memory as blue, green, red, alpha.
    uint8_t* out = mGrey.data();
    // The weights add up to 256, so the shift by 8 brings the sum back to a byte: white stays 255,
    // and pure red gives 255 * 77 >> 8 = 76. Both branches must use the same weights, or detection
    // would differ between platforms.
    if constexpr (std::endian::native == std::endian::little) {
        const auto* p = reinterpret_cast<const uint8_t*>(frame.pixels.data());
        for (size_t i = 0; i < pixels; ++i, p += 4)
            out[i] = static_cast<uint8_t>((p[2] * 77 + p[1] * 150 + p[0] * 29) >> 8);
    } else {
        const uint32_t* in = frame.pixels.data();
        for (size_t i = 0; i < pixels; ++i) {
            const uint32_t r = (in[i] >> 16) & 0xffu, g = (in[i] >> 8) & 0xffu, b = in[i] & 0xffu;
            out[i] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
        }
    }
    return Detect(mGrey, frame.width, frame.height, frame.width);
}

}  // namespace ar
