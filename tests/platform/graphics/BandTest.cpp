// Drawing cut into bands of rows on several threads, or redrawn only where it changed, gives exactly the pixels of
// one thread drawing everything.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "GraphicsTestUtil.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterWorkers.h"
#include "platform/graphics/Sprite.h"

using namespace graphics;
using engine::Color;
using engine::Color32;
using engine::Matrix2D;
using engine::Rect;

namespace {

// Draws the same scene with different thread counts and compares the stored pixels exactly. Draw
// sets the count itself, so a test can call it in any order.
class BandTest : public GraphicsTest {
protected:
    void TearDown() override {
        // The thread count is shared by the whole process; without this, later tests would run
        // with whatever the last Draw set.
        RasterWorkers::SetThreads(RasterWorkers::kMaxThreads);
        GraphicsTest::TearDown();
    }
    // A picture of hashed colours, so that any difference in sampling shows.
    static Texture2D* Noise(int w, int h) {
        auto* t = engine::Object::New<Texture2D>(w, h);
        std::vector<Color32> px(size_t(w) * h);
        // A fixed seed gives the same picture on each run, so a failure can be repeated.
        uint32_t x = 12345;
        for (Color32& c : px) {
            x = x * 1664525u + 1013904223u;
            // Alpha runs from 128 to 255, so the background shows through and blending is compared
            // as well as sampling.
            c = Color32(uint8_t(x >> 24), uint8_t(x >> 16), uint8_t(x >> 8), uint8_t(128 + (x >> 1) % 128));
        }
        t->SetPixels32(px);
        return t;
    }
    static Surface Draw(int threads, int w, int h, const std::function<void(Painter&)>& draw) {
        RasterWorkers::SetThreads(threads);
        Surface target(w, h);
        target.Fill(0xff203040u);
        {
            // The inner scope ends the painter before the surface it draws into is returned.
            Painter painter(target);
            draw(painter);
        }
        return target;
    }
    static int64_t Differences(const Surface& a, const Surface& b) {
        int64_t n = 0;
        // The bounds come from a, so b must be at least as large.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.row(y)[x] != b.row(y)[x];
        return n;
    }
};

TEST_F(BandTest, ScaledAndTurnedPicturesComeOutTheSameInBands) {
    Texture2D* noise = Noise(301, 207);
    Sprite* sprite = Sprite::Create(noise, {0, 0, 301, 207});
    struct Case {
        const char* name;
        Matrix2D transform;
        Rect rect;
    };
    // Against the 301 x 207 source the widths scale by about 2.1, 0.83 and 0.32. The fractional
    // edges fall between pixels, and the last case turns about the middle of the 640 x 480 target.
    const Case cases[] = {
        {"enlarged", Matrix2D::Identity(), {3.3f, 7.1f, 633.7f, 451.9f}},
        {"shrunk a little", Matrix2D::Identity(), {20.25f, 11.5f, 250.3f, 170.7f}},
        {"shrunk a lot", Matrix2D::Identity(), {1, 2, 97.3f, 61.1f}},
        {"turned", Matrix2D::TRS({320, 240}, 17, {1, 1}), {-200, -150, 400, 300}},
    };
    for (const Case& c : cases) {
        auto draw = [&](Painter& p) {
            p.SetTransform(c.transform);
            p.DrawSprite(sprite, c.rect, Color::white());
        };
        const Surface one = Draw(1, 640, 480, draw), four = Draw(4, 640, 480, draw);
        EXPECT_EQ(Differences(one, four), 0) << c.name;
    }
}

}  // namespace
