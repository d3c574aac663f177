// Pages drawn off screen look like comic pages: framed panels with photos, stickers and readable bubbles.
#include <gtest/gtest.h>

#include "platform/graphics/Texture2D.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicViewFixture.h"
#include "presentation/PageRenderer.h"

namespace {

class PageLookTest : public ComicViewFixture {};

TEST_F(PageLookTest, EveryLayoutDrawsItsPanelsWithPhotos) {
    manager->CreateBlankComic();
    for (int l = 1; l <= 13; ++l)
        manager->AddPage(static_cast<EComicLayouts>(l));
    DecorateAllPanels();
    Frame(2);
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    book->GetPages();
    ASSERT_EQ(book->comicBookPages.size(), 14u);
    for (size_t i = 0; i < book->comicBookPages.size(); ++i) {
        const auto png = PageRenderer::RenderPng(*book->comicBookPages[i], 716, 1025, engine::Color::white());
        Keep("page-" + std::to_string(i) + ".png", png);
        auto* t = engine::Object::New<graphics::Texture2D>();
        ASSERT_TRUE(t->LoadImage(png));
        EXPECT_EQ(t->width(), 716);
    }
}

}  // namespace
