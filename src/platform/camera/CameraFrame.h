#pragma once
// One camera picture: opaque pixels as native-endian 0xFFRRGGBB words, top row first (the layout of the
// graphics surfaces, so frames reach the screen without conversion).
#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"

namespace camera {

struct CameraFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Counts the frames a source delivered, from 1.
    uint64_t index = 0;

    CameraFrame() = default;
    CameraFrame(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0xff000000u) {}

    // True when the pixels fill the frame's size.
    bool Valid() const {
        return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }

    // The pixel at (x, y), y counted from the top.
    engine::Color32 At(int x, int y) const {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    }
};

}  // namespace camera
