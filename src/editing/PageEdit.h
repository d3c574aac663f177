#pragma once
// A page added, removed or given another layout: the page at one index before the change and after it (none for
// a page that was not there). The page that is out of the comic is kept here with its panel records, photos and
// all, and wiped when the step is let go; the latest steps also keep its view, so that it comes back at once.
#include <cstddef>
#include <optional>

#include "comic/ComicPageRecords.h"
#include "editing/ComicEdit.h"
#include "editing/KeptView.h"

class PageEdit : public ComicEdit {
public:
    PageEdit(size_t index, std::optional<ComicPageRecords> before, std::optional<ComicPageRecords> after);
    ~PageEdit() override;
    PageEdit(const PageEdit&) = delete;
    PageEdit& operator=(const PageEdit&) = delete;

    void Undo() override;
    void Redo() override;
    size_t keptBytes() const override;

    size_t index() const { return mIndex; }

private:
    // Replaces the page `out` by the page `in` (either may be none) and shows the comic.
    void Swap(std::optional<ComicPageRecords>& out, std::optional<ComicPageRecords>& in);
    const std::optional<ComicPageRecords>& Outside() const { return mDone ? mBefore : mAfter; }
    // Keeps the view of the page that went out, if it came with one.
    void KeepView(std::optional<ComicPageRecords>& out);

    size_t mIndex;
    std::optional<ComicPageRecords> mBefore;
    std::optional<ComicPageRecords> mAfter;
    bool mDone = true;
    KeptView mView;  // the view of the page out of the comic, while it is kept
};
