#include "editing/PageEdit.h"

#include "comic/ComicManager.h"
#include "editing/EditViews.h"

PageEdit::PageEdit(size_t index, std::optional<ComicPageRecords> before, std::optional<ComicPageRecords> after)
    : ComicEdit(nullptr), mIndex(index), mBefore(std::move(before)), mAfter(std::move(after)) {}

PageEdit::~PageEdit() {
    // The page out of the comic belongs to no one else now: its photos are wiped as a comic's are.
    if (const auto& out = Outside()) {
        for (const auto& record : out->records) {
            if (record)
                record->Clear();
        }
    }
}

void PageEdit::Undo() {
    Swap(mAfter, mBefore);
    mDone = false;
}

void PageEdit::Redo() {
    Swap(mBefore, mAfter);
    mDone = true;
}

void PageEdit::Swap(std::optional<ComicPageRecords>& out, std::optional<ComicPageRecords>& in) {
    if (!ComicManager::IsInstantiated())
        return;
    ComicManager* manager = ComicManager::Instance();
    // What the page holds now (its thumbnail was taken again since) goes out with it.
    if (out)
        out = manager->TakePage(mIndex);
    // The page going in is the comic's now; the step keeps only the fact that it is there.
    if (in)
        manager->InsertPage(mIndex, std::move(*in));
    EditViews::ShowPages();
}

size_t PageEdit::keptBytes() const {
    size_t bytes = 0;
    if (const auto& out = Outside()) {
        for (const auto& record : out->records) {
            if (record && record->pixels)
                bytes += record->pixels->size();
        }
    }
    return bytes;
}
