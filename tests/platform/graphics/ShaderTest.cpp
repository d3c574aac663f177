#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestUtil.h"
#include "platform/graphics/ChromaKeyShader.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Shader.h"

using namespace graphics;
using engine::Color;
using engine::Color32;

namespace {

class ShaderTest : public GraphicsTest {
protected:
    // A 20 x 10 camera frame: green screen with a red toy in the middle columns 8..11, and an edge column at
    // 7 that is a quarter toy and three quarters screen; column 0 is screen in shadow, 15 white, 16 skin.
    Texture2D* CameraFrame() {
        auto* t = engine::Object::New<Texture2D>(20, 10, TextureFormat::RGB24);
        std::vector<Color32> px(200, Color32(40, 200, 50));
        for (int y = 0; y < 10; ++y) {
            for (int x = 8; x < 12; ++x)
                px[y * 20 + x] = Color32(210, 30, 25);
            // A quarter of (210, 30, 25) plus three quarters of (40, 200, 50) is (82.5, 157.5,
            // 43.75), rounded to this colour.
            px[y * 20 + 7] = Color32(83, 158, 44);
            px[y * 20 + 0] = Color32(12, 70, 20);
            px[y * 20 + 15] = Color32(240, 240, 235);
            px[y * 20 + 16] = Color32(230, 190, 160);
        }
        t->SetPixels32(px);
        return t;
    }
    std::vector<Color32> Shade(Texture* tex, Material* mat) {
        auto* rt = engine::Object::New<RenderTexture>(tex->width(), tex->height());
        Graphics::Blit(tex, rt, mat);
        std::vector<Color32> out(static_cast<size_t>(tex->width()) * tex->height());
        // The result is ordered with the bottom row first, like the input. The whole-picture
        // comparisons use GetPixels32 directly, and the gradient test takes row 9 as the top.
        PixelConvert::FromSurface(rt->surface(), out.data());
        return out;
    }
    Material* ChromaMaterial(float thresh) {
        auto* mat = engine::Object::New<Material>(Shader::kChromaKey);
        mat->EnableKeyword("_SecondaryTexture");
        // No pixel of the camera frame or the ramp is pure blue, so finding it in the output means
        // that the pixel was replaced. The keyword set above and this texture share a name but are
        // separate settings.
        mat->SetTexture("_SecondaryTexture", SolidTexture(5, 5, Color32(0, 0, 255)));
        mat->SetFloat("_thresh", thresh);
        return mat;
    }
};

TEST_F(ShaderTest, ChromaKeyReplacesGreenScreenAndKeepsTheToy) {
    Texture2D* frame = CameraFrame();
    const std::vector<Color32> keyed = Shade(frame, ChromaMaterial(0.81f));
    EXPECT_EQ(keyed[5 * 20 + 2], Color32(0, 0, 255)) << "green screen becomes the background";
    EXPECT_EQ(keyed[5 * 20 + 18], Color32(0, 0, 255));
    EXPECT_EQ(keyed[5 * 20 + 0], Color32(0, 0, 255)) << "the screen in shadow too";
    EXPECT_EQ(keyed[5 * 20 + 15], Color32(240, 240, 235)) << "white stays";
    EXPECT_EQ(keyed[5 * 20 + 16], Color32(230, 190, 160)) << "skin stays";
    EXPECT_EQ(keyed[5 * 20 + 9], Color32(210, 30, 25)) << "the red toy stays";
    EXPECT_EQ(keyed[5 * 20 + 11], Color32(210, 30, 25));

    // Threshold 0, the keyword off, or no background: the picture is unchanged.
    Material* off = ChromaMaterial(0.0f);
    EXPECT_EQ(Shade(frame, off), frame->GetPixels32());
    Material* noKeyword = ChromaMaterial(0.81f);
    noKeyword->DisableKeyword("_SecondaryTexture");
    EXPECT_EQ(Shade(frame, noKeyword), frame->GetPixels32());
}

TEST_F(ShaderTest, ChromaKeyReplacesMoreAsTheThresholdGrows) {
    // A ramp from pure key green towards grey: the number of replaced pixels never falls as the threshold
    // rises, and grows between a small and a large threshold.
    auto* ramp = engine::Object::New<Texture2D>(32, 1);
    std::vector<Color32> px(32);
    // The ramp goes from (0, 255, 0) at x 0 to (124, 131, 124) at x 31.
    for (int x = 0; x < 32; ++x)
        px[x] = Color32(uint8_t(x * 4), uint8_t(255 - x * 4), uint8_t(x * 4));
    ramp->SetPixels32(px);
    // Starting at -1 lets any first count pass the comparison and also marks the first round,
    // whose count is kept for the final check.
    int previous = -1, first = 0;
    for (float t : {0.1f, 0.3f, 0.5f, 0.81f, 1.0f}) {
        const std::vector<Color32> out = Shade(ramp, ChromaMaterial(t));
        int replaced = 0;
        for (const Color32& c : out)
            replaced += c == Color32(0, 0, 255);
        EXPECT_GE(replaced, previous) << "threshold " << t;
        if (previous < 0)
            first = replaced;
        previous = replaced;
    }
    EXPECT_GT(previous, first);
}

TEST_F(ShaderTest, ChromaKeyBlendsTheEdgeAndRemovesSpill) {
    const std::vector<Color32> keyed = Shade(CameraFrame(), ChromaMaterial(0.81f));
    const Color32 edge = keyed[5 * 20 + 7];
    EXPECT_NE(edge, Color32(83, 158, 44)) << "the greenish edge is treated";
    // In the source pixel, green exceeds the larger of red and blue by 158 - 83 = 75; after
    // keying, the excess must be smaller.
    EXPECT_LT(edge.g - std::max(edge.r, edge.b), 158 - 83) << "its green spill is reduced";
}

// A camera's picture: live, so that it is keyed at the size it is shown.
class LiveFrame : public Texture {
public:
    explicit LiveFrame(Texture2D* frame) : mSurface(frame->surface().Clone()) {
        SetSize(frame->width(), frame->height());
    }
    const Surface& surface() override { return mSurface; }
    bool live() const override { return true; }

private:
    Surface mSurface;
};

TEST_F(ShaderTest, ALiveCameraIsKeyedWhereItIsShownAsItWouldBeWhole) {
    // The frame ten times larger, shown at half its size with its left part cut off by a clip.
    Texture2D* small = CameraFrame();
    auto* frame = engine::Object::New<Texture2D>(200, 100, TextureFormat::RGB24);
    std::vector<Color32> px(200 * 100);
    const std::vector<Color32> from = small->GetPixels32();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            px[size_t(y) * 200 + x] = from[size_t(y / 10) * 20 + x / 10];
    frame->SetPixels32(px);
    auto* live = engine::Object::New<LiveFrame>(frame);
    // A background yellow in its left fifth: it stands where the whole frame does, not where the clip cuts it.
    Material* key = ChromaMaterial(0.81f);
    auto* background = engine::Object::New<Texture2D>(10, 1);
    std::vector<Color32> backgroundPixels(10, Color32(0, 0, 255));
    backgroundPixels[0] = backgroundPixels[1] = Color32(255, 255, 0);
    background->SetPixels32(backgroundPixels);
    background->filterMode = FilterMode::Point;
    key->SetTexture("_SecondaryTexture", background);
    const auto draw = [&](Texture* texture) {
        Surface target(100, 100);
        Painter painter(target);
        painter.PushClipRect({20, 0, 80, 100});
        painter.DrawTexture(texture, {0, 25, 100, 50}, {0, 0, 1, 1}, Color::white(), key);
        painter.PopClip();
        return target;
    };
    const Surface whole = draw(frame), shown = draw(live);
    // Toy, white and skin stay, the screen becomes the background, the part cut off stays empty; along the edges
    // of the toy, keying before or after shrinking blends a little differently.
    for (const int x : {25, 30, 45, 60, 77, 81, 90, 97})
        EXPECT_TRUE(Near(PixelAt(shown, x, 50), PixelAt(whole, x, 50), 2)) << "column " << x;
    EXPECT_EQ(PixelAt(shown, 45, 50), Color32(210, 30, 25));
    EXPECT_EQ(PixelAt(shown, 90, 50), Color32(0, 0, 255));
    EXPECT_EQ(PixelAt(shown, 25, 50), Color32(0, 0, 255));
    EXPECT_EQ(PixelAt(shown, 10, 50), Color32(0, 0, 0, 0));
}

TEST_F(ShaderTest, FilterShaderAppliesItsProperties) {
    Texture2D* grey = SolidTexture(10, 10, Color32(100, 100, 100));
    auto* mat = engine::Object::New<Material>(Shader::kPanelFilter);
    EXPECT_EQ(Shade(grey, mat), grey->GetPixels32()) << "defaults leave the picture unchanged";

    struct Case {
        const char* what;
        std::function<void(Material&)> set;
        Color32 centre;
    };
    // Expected values start from grey 100. Multiplying green by 0.5 gives 50; adding 0.2 and 0.4
    // of 255 gives 151 and 202; a gradient offset of 1 applies the gradient colour in full at the
    // centre, so red falls to 0.
    const Case cases[] = {
        {"multiply", [](Material& m) { m.SetColor("_ColorMult", Color(1, 0.5f, 0)); }, Color32(100, 50, 0)},
        {"add", [](Material& m) { m.SetColor("_ColorAdd", Color(0.2f, 0, 0.4f, 0)); }, Color32(151, 100, 202)},
        {"gradient full",
         [](Material& m) {
             m.SetColor("_ColorMultGradient", Color(0, 1, 1));
             m.SetFloat("_GradientOffset", 1);
         },
         Color32(0, 100, 100)},
    };
    for (const Case& c : cases) {
        auto* m = engine::Object::New<Material>(Shader::kPanelFilter);
        c.set(*m);
        const std::vector<Color32> out = Shade(grey, m);
        EXPECT_TRUE(Near(out[5 * 10 + 5], c.centre)) << c.what;
    }

    // The gradient grows towards the top; the vignette darkens corners more than the centre.
    auto* g = engine::Object::New<Material>(Shader::kPanelFilter);
    g->SetColor("_ColorMultGradient", Color(0, 0, 0));
    std::vector<Color32> out = Shade(grey, g);
    EXPECT_LT(out[9 * 10 + 5].r, out[0 * 10 + 5].r);
    auto* v = engine::Object::New<Material>(Shader::kPanelFilter);
    // With strength 1, the corner pixel must fall from 100 to below 30, while the centre may lose
    // less than 5.
    v->SetFloat("_VignetteStrength", 1);
    v->SetFloat("_VignettePow", 2);
    out = Shade(grey, v);
    EXPECT_LT(out[0].r, 30);
    EXPECT_GT(out[5 * 10 + 5].r, 95);
}

TEST_F(ShaderTest, OnlyWholeQuarterTurnsRotate) {
    const float q = 3.1415927f / 2;
    struct Case {
        float radians;
        int turns;
    };
    // Whole quarter turns are reduced to 0 to 3, so four turns give 0 and one turn backwards gives
    // 3. Angles in between, such as 1 or 30 radians, count as no turn, and so does NaN.
    for (Case c : {Case{0, 0}, Case{q, 1}, Case{2 * q, 2}, Case{3 * q, 3}, Case{4 * q, 0}, Case{-q, 3}, Case{30, 0},
                   Case{1, 0}, Case{NAN, 0}}) {
        EXPECT_EQ(Shader::QuarterTurns(c.radians), c.turns) << c.radians;
    }
}

TEST_F(ShaderTest, MaterialFallsBackToShaderDefaults) {
    auto* m = engine::Object::New<Material>(Shader::kPanelFilter);
    // Nothing has been set on this material, so the values come from the shader; a name the shader
    // does not know reads as 0.
    EXPECT_EQ(m->GetColor("_ColorMult"), Color::white());
    EXPECT_FLOAT_EQ(m->GetFloat("_AlphaMult"), 1.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Unknown"), 0.0f);
    EXPECT_TRUE(m->HasProperty("_VignettePow"));
    m->SetFloat("_Rotation", 30);
    auto* copy = engine::Object::New<Material>(*m);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Rotation"), 30.0f);
    // The copy takes over the values but has a version of its own, so the two can be told apart.
    EXPECT_NE(copy->version(), m->version());
}

}  // namespace
