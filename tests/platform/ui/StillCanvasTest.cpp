/*
 * Checks that the renderer draws the screen again when the canvas tree changes and skips the
 * drawing when it does not. Redraws runs a frame and tells from the screen version whether
 * anything was drawn; FullRedraw forces a complete drawing whose pixels serve as the reference.
 * The test walks a list of changes over a single tree and, for each, expects stillness, then a
 * redraw, then the same picture as the full one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiTest.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::Color32;

// A small canvas tree: a clipping panel with two overlapping images and a text.
class StillCanvasTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // An eighth of 2048 x 1536 on each side: the shape stays the same, while a frame to read
        // back and compare is only 49152 pixels.
        graphics::Screen::SetResolution(256, 192);
        panel = MakeRect("PNL_Page", canvasObject->transform(), {0, 0}, {800, 600});
        back = MakeImage("IMG_Back", panel, {-100, 0}, {500, 400});
        back->SetColor(Color::red());
        front = MakeImage("IMG_Front", panel, {100, 0}, {500, 400});
        front->SetColor(Color::blue());
        text = MakeRect("TXT_Title", panel, {0, 250}, {600, 100})->gameObject()->AddComponent<ui::Text>();
        text->SetText("Hello");
        text->SetFontSize(60);
    }
    // Runs a frame; true when it drew the screen.
    bool Redraws() {
        const uint64_t before = graphics::Renderer::screenVersion();
        Frame();
        // Pending canvas work is flushed before rendering, so a change made just before the call
        // counts in this frame.
        ui::Canvas::ForceUpdateCanvases();
        graphics::Renderer::RenderFrame();
        return graphics::Renderer::screenVersion() != before;
    }
    static std::vector<Color32> FullRedraw() {
        graphics::Renderer::RedrawAll();
        graphics::Renderer::RenderFrame();
        return graphics::Screen::ReadFrame();
    }

    ui::RectTransform* panel = nullptr;
    ui::Image* back = nullptr;
    ui::Image* front = nullptr;
    ui::Text* text = nullptr;
};

TEST_F(StillCanvasTest, EveryChangeToTheTreeRedrawsAndAStillTreeDoesNot) {
    // The rows share one tree and build on each other, so their order matters: "activate" needs
    // the object switched off just before it, and "clip resized" needs the mask that "clip" adds.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"move",
         [&] {
             front->rectTransform()->SetAnchoredPosition({150, 20});
         }},
        {"resize",
         [&] {
             back->rectTransform()->SetSizeDelta({300, 300});
         }},
        {"colour", [&] { back->SetColor(Color::green()); }},
        {"text", [&] { text->SetText("Bye"); }},
        {"text style", [&] { text->SetBold(true); }},
        {"deactivate", [&] { front->gameObject()->SetActive(false); }},
        {"activate", [&] { front->gameObject()->SetActive(true); }},
        {"disable graphic", [&] { back->SetEnabled(false); }},
        {"enable graphic", [&] { back->SetEnabled(true); }},
        {"order", [&] { front->transform()->SetAsFirstSibling(); }},
        {"group alpha", [&] { panel->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.5f; }},
        {"clip", [&] { panel->gameObject()->AddComponent<ui::RectMask2D>(); }},
        {"clip resized",
         [&] {
             panel->SetSizeDelta({400, 600});
         }},
        {"canvas off", [&] { canvas->SetEnabled(false); }},
        {"canvas on", [&] { canvas->SetEnabled(true); }},
    };
    // Uses up the first drawing of the new tree, which would otherwise fail the stillness check of
    // the first row.
    Redraws();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(Redraws());
        c.change();
        EXPECT_TRUE(Redraws());
        const std::vector<Color32> drawn = graphics::Screen::ReadFrame();
        EXPECT_EQ(FullRedraw(), drawn);
    }
}

}  // namespace
