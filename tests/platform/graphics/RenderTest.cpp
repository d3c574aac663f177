/*
 * Draws small pictures, text and masks through a Painter and checks single pixels of the finished
 * frame against colours worked out by hand. In the drawing tests a lambda goes to RenderOverlay,
 * which installs it as the sole pass and runs one frame, and At then reads the result back. The
 * camera test instead registers its own pass and reads a render texture, and the best-fit and
 * line-breaking tests ask a TextLayout for its measurements without rendering. Where blending or
 * rounding is expected, the comparison uses Near with a small tolerance.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "GraphicsTestUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShadedImageCache.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/TextLayout.h"

using namespace graphics;
using engine::Color;
using engine::Color32;
using engine::Rect;

namespace {

// kBlack doubles as the empty background: where a test expects it, nothing was drawn or a mask hid
// the drawing.
const Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

class RenderTest : public GraphicsTest {
protected:
    // Draws with `draw` as the screen overlay (canvas units are pixels, origin bottom-left) and renders.
    void RenderOverlay(std::function<void(Painter&)> draw) {
        // Tests call this several times, so the overlay of the previous call has to go first or it
        // would be drawn again beneath the new one.
        RenderPipeline::RemoveAllPasses();
        // The pass stays registered after this returns, and the lambdas hold references to the
        // test's locals, so those locals must outlive any later Frame().
        RenderPipeline::AddOverlayPass(std::move(draw));
        host.SetRenderer(&Renderer::RenderFrame);
        Frame();
    }
    Color32 At(int x, int y) { return PixelAt(Screen::frame(), x, y); }

    // 2 x 2: red bottom-left, green bottom-right, blue top-left, white top-right.
    Sprite* Quadrants() {
        auto* t = engine::Object::New<Texture2D>(2, 2);
        // Pixels run row by row from the bottom, left to right, so the first two entries are the
        // bottom row.
        t->SetPixels32(std::vector<Color32>{kRed, kGreen, kBlue, kWhite});
        // Point filtering keeps hard borders between the four colours when they are enlarged;
        // smoothing would mix them and break the exact comparisons.
        t->filterMode = FilterMode::Point;
        return Sprite::Create(t, {0, 0, 2, 2});
    }
};

TEST_F(RenderTest, ImageLandsWhereItsRectAndTransformSay) {
    Sprite* s = Quadrants();
    // The rect is x, y, width, height, so it spans 10 to 50 on both axes and each source pixel
    // becomes a 20 x 20 block. The samples at 15 and 45 fall inside blocks, those at 5 and 55
    // outside the rect.
    RenderOverlay([&](Painter& p) { p.DrawSprite(s, {10, 10, 40, 40}, Color::white()); });
    EXPECT_EQ(At(15, 15), kRed);
    EXPECT_EQ(At(45, 15), kGreen);
    EXPECT_EQ(At(15, 45), kBlue);
    EXPECT_EQ(At(45, 45), kWhite);
    EXPECT_EQ(At(5, 5), kBlack);
    EXPECT_EQ(At(55, 55), kBlack);

    // Turned a quarter counter-clockwise about (50, 50): red moves to the bottom right, blue to the bottom left.
    RenderOverlay([&](Painter& p) {
        // The sprite's rect is centred on the local origin, so it turns about its own middle. A
        // quarter turn maps (x, y) to (-y, x): the middle of the red block goes from (-10, -10) to
        // (10, -10), which the translation puts at (60, 40).
        p.SetTransform(engine::Matrix2D::TRS({50, 50}, 90, {1, 1}));
        p.DrawSprite(s, {-20, -20, 40, 40}, Color(1, 1, 1, 1));
    });
    EXPECT_EQ(At(60, 40), kRed);
    EXPECT_EQ(At(60, 60), kGreen);
    EXPECT_EQ(At(40, 40), kBlue);

    // Tint multiplies, preserve-aspect fits and centres.
    auto* tall = engine::Object::New<Texture2D>(1, 2);
    tall->SetPixels32(std::vector<Color32>{kWhite, kWhite});
    Sprite* t = Sprite::Create(tall, {0, 0, 1, 2});
    // A 1 x 2 picture fitted into 100 x 50 is limited by the height and becomes 25 wide, covering
    // x from 37.5 to 62.5. Hence (50, 25) is tinted and (20, 25) stays empty, though both lie in
    // the rect.
    RenderOverlay([&](Painter& p) { p.DrawSprite(t, {0, 0, 100, 50}, Color(1, 0, 0), SpriteDraw::Simple(true)); });
    EXPECT_EQ(At(50, 25), kRed);
    EXPECT_EQ(At(20, 25), kBlack);
}

TEST_F(RenderTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 9 x 9 with a 3-pixel border: red corners, green edges, blue centre.
    auto* tex = engine::Object::New<Texture2D>(9, 9);
    std::vector<Color32> px(81);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Each bracket adds 1 when the pixel lies in a border on that axis, so (0, 0) gives 2
            // for a corner, (4, 0) gives 1 for an edge and (4, 4) gives 0 for the centre.
            const int edges = (x < 3 || x > 5) + (y < 3 || y > 5);
            px[y * 9 + x] = edges == 2 ? kRed : edges == 1 ? kGreen : kBlue;
        }
    }
    tex->SetPixels32(px);
    tex->filterMode = FilterMode::Point;
    Sprite* s = Sprite::Create(tex, {0, 0, 9, 9}, {0.5f, 0.5f}, 100, {3, 3, 3, 3});
    SpriteDraw sliced = SpriteDraw::Sliced();
    sliced.pixelsPerUnitMultiplier = 0.25f;  // borders become 12 units
    // With 12-unit borders the centre covers x 12 to 88 and y 12 to 28. The sample at (20, 20)
    // tells slicing from plain stretching, which would widen the left border to a third of the
    // rect, about 33 units, and make that pixel green.
    RenderOverlay([&](Painter& p) { p.DrawSprite(s, {0, 0, 100, 40}, Color::white(), sliced); });
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(94, 34), kRed);
    EXPECT_EQ(At(50, 5), kGreen) << "bottom edge";
    EXPECT_EQ(At(5, 20), kGreen) << "left edge";
    EXPECT_EQ(At(50, 20), kBlue) << "stretched centre";
    EXPECT_EQ(At(20, 20), kBlue);

    // At fractional positions the slices still meet without a visible seam.
    auto* whiteTex = SolidTexture(9, 9, kWhite);
    Sprite* white = Sprite::Create(whiteTex, {0, 0, 9, 9}, {0.5f, 0.5f}, 100, {3, 3, 3, 3});
    SpriteDraw odd = SpriteDraw::Sliced();
    // Borders of 3 / 0.37, about 8.1 units, together with the fractional rect put the inner joins
    // between pixels, where two partly covered slices could let the background through.
    odd.pixelsPerUnitMultiplier = 0.37f;
    RenderOverlay([&](Painter& p) { p.DrawSprite(white, {10.3f, 10.3f, 70.6f, 50.45f}, Color::white(), odd); });
    int seams = 0;
    // The rect covers about 10.3 to 80.9 across and 10.3 to 60.75 up. The loops stay more than a
    // pixel inside it, so its softened outer edge is not counted as a seam.
    for (int y = 12; y < 59; ++y) {
        for (int x = 12; x < 79; ++x)
            seams += At(x, y) != kWhite;
    }
    EXPECT_EQ(seams, 0);

    // Without the centre, and in a rect narrower than both borders (they shrink to meet).
    RenderOverlay([&](Painter& p) { p.DrawSprite(s, {0, 0, 100, 40}, Color::white(), SpriteDraw::Sliced(false)); });
    EXPECT_EQ(At(50, 20), kBlack);
    // Two 12-unit borders need 24 units but only 12 are there, so each gets 6: x = 2 is in the
    // left corner, x = 9 in the right one, and x = 14 is past the rect.
    RenderOverlay([&](Painter& p) { p.DrawSprite(s, {0, 0, 12, 40}, Color::white(), sliced); });
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(At(9, 38), kRed);
    EXPECT_EQ(At(14, 20), kBlack);
}

TEST_F(RenderTest, TiledImagesRepeatAtTheirOwnSize) {
    Sprite* s = Quadrants();  // 2 x 2 pixels at 100 per unit: tiles of 2 x 2 canvas units
    SpriteDraw tiled;
    tiled.type = ImageType::Tiled;
    tiled.pixelsPerUnitMultiplier = 0.1f;  // tiles of 20 x 20
    RenderOverlay([&](Painter& p) { p.DrawSprite(s, {0, 0, 100, 100}, Color::white(), tiled); });
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(25, 5), kRed) << "the next tile";
    // Positions repeat every 20 units: (35, 15) is (15, 15) within its tile, the white quadrant,
    // and (85, 95) is (5, 15), the blue one.
    EXPECT_EQ(At(35, 15), kWhite);
    EXPECT_EQ(At(85, 95), kBlue);
}

TEST_F(RenderTest, FilledImagesShowOnlyTheirFraction) {
    auto* white = SolidTexture(4, 4, kWhite);
    Sprite* s = Sprite::Create(white, {0, 0, 4, 4});
    RenderOverlay([&](Painter& p) {
        // Half of the width is filled from the left, so the boundary lies at x = 50, between the
        // two samples.
        p.DrawSprite(s, {0, 0, 100, 100}, Color::white(), SpriteDraw::Filled(0.5f, FillMethod::Horizontal));
    });
    EXPECT_EQ(At(25, 50), kWhite);
    EXPECT_EQ(At(75, 50), kBlack);
    RenderOverlay([&](Painter& p) {
        p.DrawSprite(s, {0, 0, 100, 100}, Color::white(), SpriteDraw::Filled(0.25f, FillMethod::Radial360, 0, true));
    });
    EXPECT_EQ(At(25, 25), kWhite) << "clockwise from the bottom: the lower-left quarter";
    EXPECT_EQ(At(75, 25), kBlack);
    EXPECT_EQ(At(75, 75), kBlack);
    RenderOverlay([&](Painter& p) {
        p.DrawSprite(s, {0, 0, 100, 100}, Color::white(), SpriteDraw::Filled(0.0f, FillMethod::Vertical));
    });
    EXPECT_EQ(At(50, 50), kBlack);
}

TEST_F(RenderTest, MasksClipTheirChildrenAndNest) {
    auto* red = SolidTexture(2, 2, kRed);
    Sprite* full = Sprite::Create(red, {0, 0, 2, 2});
    // An alpha mask whose left half is opaque.
    auto* half = engine::Object::New<Texture2D>(2, 1);
    // The transparent texel is what masks. With point filtering the mask ends sharply at half its
    // width, so samples on either side are fully shown or fully hidden.
    half->SetPixels32(std::vector<Color32>{Color32(255, 255, 255, 255), Color32(0, 0, 0, 0)});
    half->filterMode = FilterMode::Point;
    Sprite* maskSprite = Sprite::Create(half, {0, 0, 2, 1});

    RenderOverlay([&](Painter& p) {
        p.PushClipRect({20, 20, 40, 40});
        p.DrawSprite(full, {0, 0, 100, 100}, Color::white());
        p.PopClip();
    });
    EXPECT_EQ(At(30, 30), kRed);
    EXPECT_EQ(At(10, 10), kBlack);
    EXPECT_EQ(At(70, 70), kBlack);

    RenderOverlay([&](Painter& p) {
        p.PushClipSprite(maskSprite, {0, 0, 100, 100});
        // Clips intersect: the sprite mask leaves x below 50 and this rect leaves y from 50 up.
        // Each of the three other quarters fails at least one of them.
        p.PushClipRect({0, 50, 100, 50});  // nested: only the top-left quarter remains
        p.DrawSprite(full, {0, 0, 100, 100}, Color::white());
        p.PopClip();
        p.PopClip();
        // Both pops must have taken effect for this to show, since the square lies outside the
        // sprite mask as well as the inner rect.
        p.FillRect({90, 0, 10, 10}, Color::green());  // after the masks: drawn everywhere again
    });
    EXPECT_EQ(At(25, 75), kRed);
    EXPECT_EQ(At(75, 75), kBlack) << "outside the sprite mask";
    EXPECT_EQ(At(25, 25), kBlack) << "outside the inner rect";
    EXPECT_EQ(At(95, 5), kGreen);

    // A mask squashed to nothing hides its children; unbalanced pushes are undone at the end.
    RenderOverlay([&](Painter& p) {
        // A clip is placed with the transform current when it is pushed, so the zero x scale gives
        // it no area.
        p.SetTransform(engine::Matrix2D::TRS({0, 0}, 0, {0, 1}));
        p.PushClipRect({0, 0, 100, 100});
        // Resetting the transform lets the sprite itself be drawn at full size, so that only the
        // clip can account for the black pixel.
        p.SetTransform({});
        p.DrawSprite(full, {0, 0, 100, 100}, Color::white());
    });
    EXPECT_EQ(At(50, 50), kBlack);
}

TEST_F(RenderTest, CanvasGroupAlphaMultiplies) {
    RenderOverlay([&](Painter& p) {
        // The left half is drawn under both groups, 0.5 x 0.5 = 0.25 of white over black, or about
        // 64. After one pop the right half has 0.5, about 128.
        p.PushAlpha(0.5f);
        p.PushAlpha(0.5f);
        p.FillRect({0, 0, 50, 100}, Color::white());
        p.PopAlpha();
        p.FillRect({50, 0, 50, 100}, Color::white());
        p.PopAlpha();
    });
    EXPECT_TRUE(Near(At(25, 50), Color32(64, 64, 64), 2));
    EXPECT_TRUE(Near(At(75, 50), Color32(128, 128, 128), 2));
}

TEST_F(RenderTest, TextDrawsInsideItsRectAndCachesItsLayout) {
    TextLayout layout;
    TextStyle style;
    style.text = "<b>Hi</b> there";
    style.fontSize = 30;
    style.alignment = TextAnchor::MiddleCenter;
    style.color = Color::black();
    // The layout is built for the same 80 x 40 size as the rect it is later drawn into.
    layout.Update(style, {80, 40});
    auto draw = [&](Painter& p) {
        p.FillRect({0, 0, 100, 100}, Color::white());
        p.DrawText(layout, {10, 30, 80, 40});
    };
    RenderOverlay(draw);
    int dark = 0, outside = 0;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Black text on a white fill makes dark pixels the ink; the faint rims of smoothed
            // glyphs fall on the light side and are ignored.
            if (At(x, y).r >= 128)
                continue;
            const bool in = x >= 10 && x < 90 && y >= 30 && y < 70;
            (in ? dark : outside)++;
            sumX += x;
            sumY += y;
        }
    }
    EXPECT_GT(dark, 50);
    EXPECT_EQ(outside, 0) << "truncated to its rect";
    // The mean position of the ink is compared with the middle of the rect, 10 + 80 / 2 = 50
    // across and 30 + 40 / 2 = 50 up. The margin of 8 is needed because letters are not symmetric.
    EXPECT_NEAR(sumX / dark, 50, 8) << "centred";
    EXPECT_NEAR(sumY / dark, 50, 8);
    EXPECT_EQ(layout.visibleText(), "Hi there") << "rich tags are not shown";

    // Later counts are taken relative to this one, so the test does not depend on how many builds
    // the first layout took.
    const int builds = layout.buildCount();
    RenderOverlay(draw);
    EXPECT_EQ(layout.buildCount(), builds) << "an unchanged text is not laid out again";
    style.text = "Hi";
    layout.Update(style, {80, 40});
    EXPECT_EQ(layout.buildCount(), builds + 1);

    // The plain path shows tags as written, and Korean text gets a font (something is drawn).
    TextStyle plain = style;
    plain.richText = false;
    plain.text = "<b>";
    EXPECT_EQ(TextLayout().PreferredWidth(plain) > 0, true);
    TextLayout korean;
    plain.text = "안녕하세요";
    korean.Update(plain, {80, 40});
    EXPECT_EQ(korean.visibleText(), "안녕하세요");
    EXPECT_GT(korean.size().x, 20);
}

TEST_F(RenderTest, BestFitShrinksTextUntilItFits) {
    TextStyle style;
    style.text = "A rather long sentence for a small bubble";
    style.bestFit = true;
    style.minSize = 4;
    style.maxSize = 60;
    TextLayout layout;
    // The box is too small for the text at the largest size, so the fitted size must end below 60
    // yet not under the minimum of 4, with the wrapped text no taller than 40.
    layout.Update(style, {120, 40});
    EXPECT_LT(layout.fontSize(), 60);
    EXPECT_GE(layout.fontSize(), 4);
    EXPECT_LE(layout.size().y, 40);
    EXPECT_GT(layout.lineCount(), 1) << "wrapping is used before shrinking further";

    // Caret positions follow the visible text.
    style.bestFit = false;
    style.fontSize = 20;
    style.text = "ab";
    layout.Update(style, {200, 40});
    EXPECT_LT(layout.CursorRect(0).x, layout.CursorRect(1).x);
    // Index 2 is the position after the last letter of "ab". A point 5 units beyond it still gives
    // 2, so a click past the end lands at the end of the text.
    EXPECT_EQ(layout.IndexAt({layout.CursorRect(2).x + 5, 10}), 2);
    EXPECT_GT(TextLayout().PreferredHeight(style, 200), 10);
}

TEST_F(RenderTest, KoreanLinesBreakBetweenWordsWhileEachWordFitsALine) {
    TextStyle style;
    style.fontSize = 20;
    // Lays the text out in a fresh layout and returns its lines as strings. The height of 400
    // leaves room for all of them, so truncation does not hide a line.
    auto lines = [&](const std::string& text, bool rich, float width) {
        style.text = text;
        style.richText = rich;
        TextLayout layout;
        layout.Update(style, {width, 400});
        std::vector<std::string> out;
        for (GSList* l = pango_layout_get_lines_readonly(layout.pango()); l; l = l->next) {
            const auto* line = static_cast<PangoLayoutLine*>(l->data);
            // Pango gives a line's start and length in bytes of the text without tags, so they
            // must index visibleText(); in the marked-up source they would be off by the three
            // bytes of the opening tag. The strings are copied because the lines belong to the
            // layout, which dies on return.
            out.emplace_back(layout.visibleText().substr(line->start_index, line->length));
        }
        EXPECT_LE(layout.size().x, width) << text << " at " << width;
        return out;
    };
    const std::string sentence = "사진을 찍어 봐요! 재미있는 만화를 만들어요";
    for (const auto& text : {sentence, "<b>" + sentence + "</b>"}) {
        for (float width = 100; width <= 200; width += 10) {  // every word fits each of these widths
            // The marked-up variant is the one that differs from the plain sentence, so the
            // comparison turns rich text on for it alone.
            const auto wrapped = lines(text, text != sentence, width);
            // At least two lines are required, as otherwise the loop below would have no line end
            // to check.
            ASSERT_GT(wrapped.size(), 1u) << text;
            // The last line is left out because it ends with the text and not at a break. A break
            // between words keeps the space at the end of its line, while a break inside a word
            // would leave the last byte of a syllable there.
            for (size_t i = 0; i + 1 < wrapped.size(); ++i)
                EXPECT_EQ(wrapped[i].back(), ' ')
                    << width << " wide, line " << i << " ends inside a word: " << wrapped[i];
        }
    }
    // A word wider than the line is broken between its syllables rather than drawn past the box.
    EXPECT_GT(lines("가나다라마바사아자차카타파하", false, 80).size(), 1u);
}

TEST_F(RenderTest, CameraRendersIntoARenderTextureReadBack) {
    auto* rt = engine::Object::New<RenderTexture>(40, 40, 24);
    engine::GameObject* go = engine::GameObject::Create("Cam");
    auto* cam = go->AddComponent<Camera>();
    // The size is half the height of the view, so 20 shows 40 world units over the 40 pixels of
    // the target.
    cam->orthographicSize = 20;  // one world unit per pixel
    cam->backgroundColor = Color::blue();
    cam->targetTexture = rt;
    // Bit 5 matches the DrawsLayer(5) test in the pass; without it the pass would return early and
    // the target would stay blue.
    cam->cullingMask = 1 << 5;
    // The camera sees world 80 to 120 on both axes, so pixel = world - 80. The square from 100 to
    // 110 covers pixels 20 to 30: (25, 25) is red, while (15, 15) and (35, 25) lie outside it.
    go->transform()->SetLocalPosition({100, 100, -10});

    int screenPasses = 0;
    RenderPipeline::AddPass([&](Camera& c, Painter& p) {
        // The pass is run per camera, so it picks its own by target. The sole camera draws into
        // the texture, hence the count of other runs must stay 0.
        if (c.targetTexture.get() != rt) {
            ++screenPasses;
            return;
        }
        if (!c.DrawsLayer(5))
            return;
        p.SetTransform({});
        p.FillRect({100, 100, 10, 10}, Color::red());  // world space, just above and right of the centre
    });
    host.SetRenderer(&Renderer::RenderFrame);
    Frame();

    // ReadPixels takes its pixels from the active render texture, so the target has to be set
    // first, and it is cleared again once the pixels are copied.
    RenderTexture::SetActive(rt);
    auto* read = engine::Object::New<Texture2D>(40, 40, TextureFormat::RGB24);
    read->ReadPixels({0, 0, 40, 40}, 0, 0);
    read->Apply();
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(read->GetPixel32(25, 25), kRed);
    EXPECT_EQ(read->GetPixel32(15, 15), kBlue);
    EXPECT_EQ(read->GetPixel32(35, 25), kBlue);
    EXPECT_EQ(screenPasses, 0);
    EXPECT_EQ(cam->WorldToScreenPoint({110, 100, 0}).x, 30.0f);

    // Depth-only cameras keep what is there; cameras run by depth.
    auto* second = engine::GameObject::Create("Cam2")->AddComponent<Camera>();
    // A lower depth comes first, so this camera leads the list although it was created later.
    second->depth = -1;
    second->clearFlags = CameraClearFlags::Depth;
    const auto order = Camera::allCameras();
    // Stops the test here on a wrong count, since order[0] is read next.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], second);
    go->SetActive(false);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(RenderTest, ShadedPicturesAreCachedUntilAnInputChanges) {
    auto* photo = SolidTexture(8, 8, Color32(100, 100, 100));
    auto* mat = engine::Object::New<Material>(Shader::kPanelFilter);
    mat->SetColor("_ColorMult", Color(1, 0, 0));
    auto draw = [&](Painter& p) { p.DrawTexture(photo, {0, 0, 100, 100}, {0, 0, 1, 1}, Color::white(), mat); };
    // The counter is shared by the whole process, so the test compares differences from this
    // starting value.
    const int before = ShadedImageCache::shadeCount();
    RenderOverlay(draw);
    // Drawing the same inputs a second time must reuse the shaded picture, so two frames add only
    // one shading.
    RenderOverlay(draw);
    EXPECT_EQ(ShadedImageCache::shadeCount(), before + 1);
    EXPECT_EQ(At(50, 50), Color32(100, 0, 0));

    mat->SetFloat("_AlphaMult", 0.5f);  // applied when drawing: no shading
    RenderOverlay(draw);
    EXPECT_EQ(ShadedImageCache::shadeCount(), before + 1);
    // Half alpha over the black background turns the shaded red of 100 into 50.
    EXPECT_TRUE(Near(At(50, 50), Color32(50, 0, 0), 2));

    mat->SetColor("_ColorMult", Color(0, 1, 0));
    // A frame is rendered between the two changes so that each causes its own shading: one for the
    // new colour and one for the edited photo, taking the count from 1 to 3.
    RenderOverlay(draw);
    photo->SetPixel(0, 0, Color::white());
    RenderOverlay(draw);
    EXPECT_EQ(ShadedImageCache::shadeCount(), before + 3);

    // A copy of the material shades like the original until one of them changes: the picture is shared.
    auto* copy = engine::Object::New<Material>(*mat);
    RenderOverlay([&](Painter& p) { p.DrawTexture(photo, {0, 0, 100, 100}, {0, 0, 1, 1}, Color::white(), copy); });
    EXPECT_EQ(ShadedImageCache::shadeCount(), before + 3);
    // The copy now differs from the original and needs a picture of its own, which brings the
    // count to 4.
    copy->SetColor("_ColorMult", Color(0, 0, 1));
    RenderOverlay([&](Painter& p) { p.DrawTexture(photo, {0, 0, 100, 100}, {0, 0, 1, 1}, Color::white(), copy); });
    EXPECT_EQ(ShadedImageCache::shadeCount(), before + 4);
    EXPECT_EQ(At(50, 50).b, 50);  // at the alpha still set above
    // Drawing the original again adds nothing, so the copy's new picture was stored beside the old
    // one and did not replace it.
    RenderOverlay(draw);
    EXPECT_EQ(ShadedImageCache::shadeCount(), before + 4) << "the original's picture is still its own";
    EXPECT_EQ(At(50, 50).g, 50);
}

TEST_F(RenderTest, RawImageTurnsByWholeQuarterTurnsOnly) {
    Sprite* s = Quadrants();
    Texture2D* tex = s->texture();
    auto* mat = engine::Object::New<Material>(Shader::kStill);
    mat->SetTexture("_MainTex", tex);
    // No texture is passed, so the picture comes from the material's _MainTex.
    auto draw = [&](Painter& p) { p.DrawTexture(nullptr, {0, 0, 100, 100}, {0, 0, 1, 1}, Color::white(), mat); };
    // The value is in radians, and 30 is about 19.1 quarter turns. As that is not a whole number,
    // no rotation is applied.
    mat->SetFloat("_Rotation", 30);  // what the panel loader writes: upright
    RenderOverlay(draw);
    EXPECT_EQ(At(25, 25), kRed);
    mat->SetFloat("_Rotation", 3.1415927f / 2);  // a quarter turn clockwise
    RenderOverlay(draw);
    // Turning clockwise carries red from the bottom left to the top left, and blue from there to
    // the top right.
    EXPECT_EQ(At(25, 75), kRed);
    EXPECT_EQ(At(75, 75), kBlue);
    // The rotation is cleared so that the mirroring is seen alone.
    mat->SetFloat("_Rotation", 0);
    mat->SetFloat("_Scale", -1);  // mirrored vertically
    RenderOverlay(draw);
    // Red and blue swap places but stay in the left half, which tells a vertical mirror from a
    // half turn; that would move red to the top right.
    EXPECT_EQ(At(25, 75), kRed);
    EXPECT_EQ(At(25, 25), kBlue);
}

}  // namespace
