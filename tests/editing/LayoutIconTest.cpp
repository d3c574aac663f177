// Layout pictures come from the panel outlines of the layout catalogue, the same data the pages are built from.
#include <gtest/gtest.h>

#include "comic/ContentCatalogues.h"
#include "editing/LayoutIcon.h"
#include "platform/graphics/ImageDecoder.h"
#include "support/EngineTest.h"

namespace {

class LayoutIconTest : public EngineTest {};

TEST_F(LayoutIconTest, EveryPanelIsColouredWhereTheCatalogueSaysAndTheGutterIsWhite) {
    const ComicLayoutMap& layouts = *ContentCatalogues::Shared().layouts;
    for (EComicLayouts type : {EComicLayouts::Layout2, EComicLayouts::Layout3, EComicLayouts::Layout4}) {
        const ComicLayout& layout = layouts[type];
        const engine::Vector2 size{300, 429};
        graphics::Sprite* icon = LayoutIcon::Get(type, layout, size);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon, LayoutIcon::Get(type, layout, size)) << "one picture per layout and size";
        graphics::Texture2D* t = icon->texture();
        ASSERT_EQ(t->width(), 300);
        // The picture's inner area maps the page's 0..1 square; texture rows start at the bottom.
        const float inset = std::max(2.0f, size.x * 0.03f) * 1.2f;
        auto at = [&](engine::Vector2 p) {
            const int x = int(inset + p.x * (size.x - 2 * inset));
            const int y = int(inset + p.y * (size.y - 2 * inset));
            return t->GetPixel32(x, y);
        };
        for (const ComicLayoutPanel& panel : layout.panels) {
            const engine::Color32 c = at(panel.rect.center());
            EXPECT_FALSE(c.r == 255 && c.g == 255 && c.b == 255)
                << engine::Enum<EComicLayouts>::Name(type) << ": a panel is drawn at its centre";
        }
        // Between the first two panels lies the white gutter.
        const engine::Rect a = layout.panels[0].rect, b = layout.panels[1].rect;
        const engine::Vector2 gap = (a.center() + b.center()) * 0.5f;
        const engine::Color32 g = at(gap);
        EXPECT_TRUE(g.r > 240 && g.g > 240 && g.b > 240) << engine::Enum<EComicLayouts>::Name(type);
    }
}

}  // namespace
