#pragma once
// One picture from a camera as the marker recognition receives it: straight 8-bit RGBA, rows from the top,
// no padding. `sequence` grows with every new picture of a source, so a frame seen twice is processed once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ar {

struct CameraFrame {
    int width = 0;
    int height = 0;
    uint64_t sequence = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool Valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

}  // namespace ar
