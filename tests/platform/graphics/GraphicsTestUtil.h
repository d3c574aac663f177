/*
 * Gives the graphics tests a small screen, ready-made textures and JPEG bytes, and a way to read
 * back and compare single pixels. The fixture brings the engine up before it sizes the screen and
 * removes the render passes before the engine goes down. Callers count y upwards from the bottom,
 * while surface rows and JPEG scanlines run from the top, so the pixel probe and the JPEG writer
 * both flip y.
 */
#pragma once
// Helpers shared by the graphics tests: a fixture with a small screen, pixel probes and a JPEG writer.
#include <jpeglib.h>

#include <vector>

#include "platform/engine/Color.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Texture2D.h"
#include "support/EngineTest.h"

class GraphicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        graphics::ImageDecoder::RegisterLoaders();
        graphics::Screen::SetResolution(100, 100);
    }
    void TearDown() override {
        // Passes can hold references to locals of the finished test, so they go before anything
        // else is torn down.
        graphics::RenderPipeline::RemoveAllPasses();
        EngineTest::TearDown();
    }
};

// The straight colour at (x, y), origin bottom-left.
inline engine::Color32 PixelAt(const graphics::Surface& s, int x, int y) {
    s.Flush();
    // On a surface 100 rows high, y 0 reads row 99.
    return graphics::PixelConvert::Unpremultiply(s.row(s.height() - 1 - y)[x]);
}

// Each channel, alpha included, may differ by up to the tolerance; differences are not summed.
inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 3) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

inline graphics::Texture2D* SolidTexture(int w, int h, engine::Color32 c,
                                         graphics::TextureFormat f = graphics::TextureFormat::RGBA32) {
    auto* t = engine::Object::New<graphics::Texture2D>(w, h, f);
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h, c);
    t->SetPixels32(px);
    return t;
}

// A baseline JPEG of the pixels (bottom row first), for decoder tests.
inline std::vector<uint8_t> EncodeJpeg(const std::vector<engine::Color32>& pixels, int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        // With h 4, scanline 0 takes pixel row 3 and scanline 3 takes row 0.
        const engine::Color32* src = pixels.data() + static_cast<size_t>(h - 1 - c.next_scanline) * w;
        for (int x = 0; x < w; ++x) {
            row[x * 3] = src[x].r;
            row[x * 3 + 1] = src[x].g;
            row[x * 3 + 2] = src[x].b;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The library allocated this buffer and leaves it to the caller, so the bytes are copied out
    // first and the buffer is freed by hand.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    free(buffer);
    return out;
}
