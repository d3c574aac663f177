/*
 * Scales a book so that its first page is as high as the viewport, then widens the row's padding
 * and spacing to isolate one page. Borrow has to run before Fit, because Fit overwrites the values
 * that Restore later puts back. Fit can be called every frame: it writes only what has changed.
 */
#include "presentation/SinglePageFit.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/LayoutRebuilder.h"
#include "presentation/ComicPage.h"

namespace {

ui::RectTransform* RectOf(engine::Component* component) {
    return component ? dynamic_cast<ui::RectTransform*>(component->transform()) : nullptr;
}

}  // namespace

void SinglePageFit::Borrow(ComicBook* book) {
    if (!book || !book->layoutGroup)
        return;
    mPaddingBefore = book->layoutGroup->m_Padding.left;
    mPaddingAfter = book->layoutGroup->m_Padding.right;
    mSpacing = book->layoutGroup->m_Spacing;
    mBorrowed = true;
}

void SinglePageFit::Fit(ComicBook* book, ui::RectTransform* viewport) const {
    if (!book || !viewport || book->comicBookPages.empty())
        return;
    // The first page stands for all of them, so the fit assumes pages of equal size.
    ui::RectTransform* page = RectOf(book->comicBookPages.front().get());
    if (!page)
        return;
    const engine::Vector2 view = viewport->rect().size();
    const engine::Vector2 pageSize = page->rect().size();
    if (pageSize.y <= 0 || view.y <= 0)
        return;
    // For a view of 1000 by 600 and a page of 400 by 300 the scale is 2. The view is then 500 book
    // units wide, which leaves a margin of 50 on each side and a spacing of at least 100.
    const float scale = view.y / pageSize.y;
    if (std::abs(book->transform()->localScale().x - scale) > 1e-4f)
        book->transform()->SetLocalScale({scale, scale, 1});
    if (!book->layoutGroup)
        return;
    // The margin beside the page in view, in the book's own units: as padding it centres the first and the last
    // page, and twice over as spacing it keeps the next page just out of sight.
    const int margin = std::max(0, static_cast<int>(std::lround((view.x / scale - pageSize.x) * 0.5f)));
    ui::HorizontalLayoutGroup& row = *book->layoutGroup;
    const float spacing = std::max(mSpacing, 2.0f * static_cast<float>(margin));
    // Rebuilding the layout at once is costly, so it happens only when a value differs.
    if (row.m_Padding.left != margin || row.m_Padding.right != margin || row.m_Spacing != spacing) {
        row.m_Padding.left = row.m_Padding.right = margin;
        row.m_Spacing = spacing;
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(book));
    }
}

void SinglePageFit::Restore(ComicBook* book) {
    // Without a Borrow the remembered values are just zeros, and writing them would wipe the
    // book's own layout.
    if (!mBorrowed || !book)
        return;
    mBorrowed = false;
    book->transform()->SetLocalScale({1, 1, 1});
    if (!book->layoutGroup)
        return;
    book->layoutGroup->m_Padding.left = mPaddingBefore;
    book->layoutGroup->m_Padding.right = mPaddingAfter;
    book->layoutGroup->m_Spacing = mSpacing;
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(book));
}
