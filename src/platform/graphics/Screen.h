#pragma once
// The screen: its size in pixels (shared with engine::Input) and the frame the Renderer draws, an ARGB
// surface the window host shows and the headless host keeps or saves.
#include <filesystem>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class Screen {
public:
    static int width();
    static int height();
    // Sets the size (also engine::Input::SetScreenSize); the frame is re-made at the next render.
    static void SetResolution(int width, int height);
    // The frame surface, of the current screen size.
    static const Surface& frame();
    // The frame's pixels, straight alpha, row by row from the bottom row.
    static std::vector<engine::Color32> ReadFrame();
    // Writes the frame as an RGB PNG; false with a logged reason when the file cannot be written.
    static bool SaveFrame(const std::filesystem::path& file);
};

}  // namespace graphics
