#pragma once
// Shows a borrowed comic book one page at a time in a viewport: a page fills the viewport's height, the first and
// the last page can stand in the middle, and the neighbours of the page in view wait just beyond the viewport's
// sides, so that no other page shows under the buttons beside it. What it changes on the book it gives back.
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"

class SinglePageFit {
public:
    // Remembers the book's own padding and page spacing.
    void Borrow(ComicBook* book);
    // Scales and spaces the book's pages for the viewport; does nothing until both have a size.
    void Fit(ComicBook* book, ui::RectTransform* viewport) const;
    // Gives the book back its own scale, padding and page spacing.
    void Restore(ComicBook* book);

private:
    bool mBorrowed = false;
    int mPaddingBefore = 0;
    int mPaddingAfter = 0;
    float mSpacing = 0;
};
