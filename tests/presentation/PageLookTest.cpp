// Pages drawn off screen look like comic pages: framed panels with photos, stickers and readable bubbles.
#include <gtest/gtest.h>

#include "comic/ComicViewFixture.h"
#include "comic/ContentCatalogues.h"
#include "platform/graphics/Texture2D.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/ElementTemplateBuilder.h"
#include "presentation/PageRenderer.h"
#include "unlocks/Unlockable.h"

namespace {

// Builds whole comics, draws each page off screen to PNG and keeps the pictures for a person to
// look at, while the assertions cover what can be measured: page count, spacing, image size and
// cover title. Pages come from the book on the manager's comic object, after frames have run so
// that the views are in place. One test goes through the layouts with decorated panels, the other
// through a ready-made story.
class PageLookTest : public ComicViewFixture {};

TEST_F(PageLookTest, EveryLayoutDrawsItsPanelsWithPhotos) {
    manager->CreateBlankComic();
    // Layout values 1 to 13 give one page each; with the cover that makes the 14 pages expected
    // below.
    for (int l = 1; l <= 13; ++l)
        manager->AddPage(static_cast<EComicLayouts>(l));
    DecorateAllPanels();
    Frame(2);
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    book->GetPages();
    // Must stop the test on failure, since the loop below indexes pages up to 13.
    ASSERT_EQ(book->comicBookPages.size(), 14u);
    // The book lines its pages up side by side, the cover first, and is as wide as they are.
    const float pageWidth = ContentCatalogues::Shared().pageSize.x;
    auto* bookRect = static_cast<ui::RectTransform*>(book->transform());
    // Fourteen pages have 13 gaps between them, with no spacing at the outer edges.
    EXPECT_NEAR(bookRect->rect().width, 14 * pageWidth + 13 * ElementTemplateBuilder::PAGE_SPACING, 1);
    for (size_t i = 1; i < 14; ++i) {
        EXPECT_NEAR(book->comicBookPages[i]->transform()->localPosition().x -
                        book->comicBookPages[i - 1]->transform()->localPosition().x,
                    pageWidth + ElementTemplateBuilder::PAGE_SPACING, 1);
    }
    for (size_t i = 0; i < book->comicBookPages.size(); ++i) {
        const auto png = PageRenderer::RenderPng(*book->comicBookPages[i], 716, 1025, engine::Color::white());
        Keep("page-" + std::to_string(i) + ".png", png);
        auto* t = engine::Object::New<graphics::Texture2D>();
        // Decoding the bytes again proves that they form a valid PNG, and the width that the
        // requested size was used.
        ASSERT_TRUE(t->LoadImage(png));
        EXPECT_EQ(t->width(), 716);
    }
}

TEST_F(PageLookTest, StoryStarterPagesShowTheirTitleAndWords) {
    Unlockable unit;
    unit.storyIndex = EPremadeStory::WelcomeToQuillmoor;
    manager->CreateStoryStarter(unit);
    Frame(2);
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    // At least the cover and one story page must exist, or the loop would pass with little or
    // nothing drawn.
    ASSERT_GE(book->comicBookPages.size(), 2u);
    for (size_t i = 0; i < book->comicBookPages.size(); ++i) {
        const auto png = PageRenderer::RenderPng(*book->comicBookPages[i], 662, 946, engine::Color::white());
        Keep("story-page-" + std::to_string(i) + ".png", png);
    }
    auto* cover = manager->comicObject->GetComponentInChildren<ComicCover>(true);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->coverText->text(), "Welcome to Quillmoor!");
}

}  // namespace
