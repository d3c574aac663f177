#include <gtest/gtest.h>

#include <cstdlib>

#include "UiTest.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RasterCache.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;

// A "page" of two coloured squares and a turned one, drawn at 2048 x 1536 (canvas units are pixels).
class RasterCacheTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        graphics::Screen::SetResolution(2048, 1536);
        page = MakeRect("PNL_Page", canvasObject->transform(), {0, 0}, {400, 300});
        red = MakeImage("IMG_Red", page, {-100, 0}, {100, 100});
        red->SetColor(Color::red());
        MakeImage("IMG_Blue", page, {100, 50}, {80, 80})->SetColor(Color::blue());
        ui::Image* turned = MakeImage("IMG_Turned", page, {100, -80}, {60, 60});
        turned->SetColor(Color::green());
        // A turned square has slanted edges, where a picture drawn a second time would differ
        // first.
        turned->transform()->SetLocalRotation(30);
        ui::Canvas::ForceUpdateCanvases();
    }

    // A frame drawn in full (an unchanged screen would otherwise keep its pixels without drawing).
    std::vector<Color32> Draw() {
        graphics::Renderer::RedrawAll();
        graphics::Renderer::RenderFrame();
        return graphics::Screen::ReadFrame();
    }
    static Color32 At(const std::vector<Color32>& frame, Vector2 canvasPoint) {
        const Vector2 p = Screen(canvasPoint);
        // Rows of 2048 pixels, counted from the bottom like screen points: canvas (-100, 0) is
        // pixel (924, 768), index 768 * 2048 + 924.
        return frame[static_cast<size_t>(p.y) * 2048 + static_cast<size_t>(p.x)];
    }
    // The largest difference of any channel over the page's area (with a border).
    static int LargestDifference(const std::vector<Color32>& a, const std::vector<Color32>& b) {
        int largest = 0;
        // Half the page is 200 x 150, so this adds a border of 20 on each side, where stray pixels
        // of the picture would show.
        for (int y = -170; y < 170; ++y) {
            for (int x = -220; x < 220; ++x) {
                const Color32 p = At(a, {float(x), float(y)}), q = At(b, {float(x), float(y)});
                largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        }
        return largest;
    }

    ui::RectTransform* page = nullptr;
    ui::Image* red = nullptr;
};

TEST_F(RasterCacheTest, AStillSubtreeIsDrawnOnceAndLooksAsDrawnDirectly) {
    // Taken before the cache exists, as the reference for the cached frame.
    const std::vector<Color32> direct = Draw();
    auto* cache = page->gameObject()->AddComponent<ui::RasterCache>();
    Draw();  // first sight: drawn directly until it has held still for a frame
    EXPECT_EQ(cache->redraws(), 0);
    const std::vector<Color32> cached = Draw();
    EXPECT_EQ(cache->redraws(), 1);
    // Allows two steps of 255 for rounding when the picture is drawn to the screen.
    EXPECT_LE(LargestDifference(direct, cached), 2);

    // Moving, and zooming out, reuse the picture.
    page->SetAnchoredPosition({40.5f, -20});
    // The red square sits at -100 in the page, so it moves to 40.5 - 100 = -59.5.
    EXPECT_EQ(At(Draw(), {-59.5f, -20}), Color32(255, 0, 0));
    for (float scale : {0.8f, 0.3f}) {
        page->transform()->SetLocalScale({scale, scale, 1});
        Draw();
    }
    EXPECT_EQ(cache->redraws(), 1);
    // Zooming past it draws a sharper picture once.
    page->transform()->SetLocalScale({1.5f, 1.5f, 1});
    Draw();
    const std::vector<Color32> zoomed = Draw();
    // A third frame at the same scale has to reuse the sharper picture, so the count stops at 2.
    Draw();
    EXPECT_EQ(cache->redraws(), 2);
    // The offset in the page is scaled too: -100 * 1.5 = -150.
    EXPECT_EQ(At(zoomed, {40.5f - 150, -20}), Color32(255, 0, 0));
}

TEST_F(RasterCacheTest, AStillScreenKeepsThePictureForTheNextMove) {
    auto* cache = page->gameObject()->AddComponent<ui::RasterCache>();
    Draw();
    Draw();
    ASSERT_EQ(cache->redraws(), 1);
    // Frames in which nothing changes draw nothing, and the picture waits for the next move.
    host.SetRenderer(&graphics::Renderer::RenderFrame);
    Frame(30);
    page->SetAnchoredPosition({60, 10});
    Frame();
    EXPECT_EQ(cache->redraws(), 1);
    // Hidden while something else is drawn, it is let go.
    page->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0;
    ui::Image* other = MakeImage("IMG_Other", canvasObject->transform(), {500, 500}, {50, 50});
    for (int i = 0; i < 4; ++i) {
        other->SetColor(Color(0.2f * float(i), 0, 0, 1));
        Frame();
    }
    EXPECT_FALSE(cache->holdsPicture());
}

TEST_F(RasterCacheTest, AChangingSubtreeIsNeverShownStale) {
    auto* cache = page->gameObject()->AddComponent<ui::RasterCache>();
    Draw();
    Draw();
    ASSERT_EQ(cache->redraws(), 1);
    const Color32 shades[] = {{200, 0, 0, 255}, {150, 0, 0, 255}, {100, 0, 0, 255}, {50, 0, 0, 255}};
    for (const Color32& shade : shades) {
        // The colour changes before each frame, so the page never holds still and each shade has
        // to appear in its own frame.
        red->SetColor(Color(shade.r / 255.0f, 0, 0, 1));
        EXPECT_EQ(At(Draw(), {-100, 0}), shade);
    }
    EXPECT_EQ(cache->redraws(), 1) << "a fade in progress is drawn directly";
    EXPECT_FALSE(cache->holdsPicture());
    // Two frames without a change are enough for a new picture, which has to show the last shade.
    Draw();
    EXPECT_EQ(At(Draw(), {-100, 0}), shades[3]);
    EXPECT_EQ(cache->redraws(), 2);
}

TEST_F(RasterCacheTest, ASubtreeTooLargeForThePictureIsDrawnDirectly) {
    auto* cache = page->gameObject()->AddComponent<ui::RasterCache>();
    // The page is 400 wide and exceeds this, so holding still for a second frame makes no picture.
    cache->maxSide = 300;
    Draw();
    const std::vector<Color32> frame = Draw();
    EXPECT_EQ(cache->redraws(), 0);
    EXPECT_FALSE(cache->holdsPicture());
    EXPECT_EQ(At(frame, {-100, 0}), Color32(255, 0, 0));
    EXPECT_EQ(At(frame, {100, 50}), Color32(0, 0, 255));
}

}  // namespace
