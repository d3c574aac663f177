// Arbitrary bytes as a camera picture 96 pixels wide: the detector finds markers or nothing, never a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ar/TagDetector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ar::TagDetector detector;
    constexpr int kWidth = 96;
    const int height = static_cast<int>(std::min<size_t>(size / kWidth, 256));
    (void)detector.Detect(std::span<const uint8_t>(data, size), kWidth, height, kWidth);
    return 0;
}
