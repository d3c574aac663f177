#pragma once
// Helpers shared by the graphics tests: a fixture with a small screen, pixel probes and a JPEG writer.
#include <vector>

#include "platform/engine/Color.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Texture2D.h"
#include "support/EngineTest.h"
#include "support/PictureFiles.h"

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
    return pictures::Jpeg(graphics::DecodedImage{w, h, false, pixels}, 95);
}
