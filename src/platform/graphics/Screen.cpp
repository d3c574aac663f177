/*
 * Serves the frame surface at the size that engine::Input holds. No size is stored here: frame()
 * compares the surface with the current size on each call and replaces it on a mismatch, so
 * SetResolution has only to pass the new size on. Saving goes through ReadFrame and then the PNG
 * encoder.
 */
#include "platform/graphics/Screen.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/Input.h"
#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/PngCodec.h"

namespace graphics {

namespace {
Surface& Frame() {
    static Surface frame;
    return frame;
}
}  // namespace

int Screen::width() {
    return static_cast<int>(engine::Input::screenSize().x);
}
int Screen::height() {
    return static_cast<int>(engine::Input::screenSize().y);
}

void Screen::SetResolution(int w, int h) {
    engine::Input::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

const Surface& Screen::frame() {
    Surface& f = Frame();
    // A zero or negative size still gives a surface of at least 1 x 1.
    const int w = std::max(1, width()), h = std::max(1, height());
    // The replacement starts without the old picture.
    if (!f || f.width() != w || f.height() != h)
        f = Surface(w, h);
    return f;
}

std::vector<engine::Color32> Screen::ReadFrame() {
    const Surface& f = frame();
    // Widened before multiplying, so the product is not computed in int.
    std::vector<engine::Color32> pixels(static_cast<size_t>(f.width()) * f.height());
    PixelConvert::FromSurface(f, pixels.data());
    return pixels;
}

bool Screen::SaveFrame(const std::filesystem::path& file) {
    const std::vector<engine::Color32> pixels = ReadFrame();
    // The size comes from frame(), as width() and height() may be below the 1 pixel minimum that
    // the pixels were read with.
    const std::vector<uint8_t> png = PngCodec::Encode(pixels.data(), frame().width(), frame().height(), false);
    if (!engine::Files::WriteAtomic(file, png)) {
        engine::Debug::LogError("Screen::SaveFrame: cannot write '" + file.string() +
                                "'; check that the folder exists and is writable");
        return false;
    }
    return true;
}

}  // namespace graphics
