#include "editing/PageEdit.h"

#include "comic/ComicManager.h"
#include "editing/EditViews.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"

namespace {

// Destroys a kept page view; its panels let go of the records first, which the step wipes itself.
void LetPageGo(engine::GameObject* view) {
    if (auto* page = view->GetComponent<ComicPage>()) {
        for (auto& panel : page->panelList) {
            if (panel)
                panel->data = nullptr;
        }
    }
    engine::Object::Destroy(view);
}

}  // namespace

PageEdit::PageEdit(size_t index, std::optional<ComicPageRecords> before, std::optional<ComicPageRecords> after)
    : ComicEdit(nullptr), mIndex(index), mBefore(std::move(before)), mAfter(std::move(after)) {
    KeepView(mBefore);
    if (mAfter && mAfter->view) {
        LetPageGo(mAfter->view.get());
        mAfter->view = nullptr;
    }
}

void PageEdit::KeepView(std::optional<ComicPageRecords>& out) {
    if (!out)
        return;
    mView.Keep(out->view.get(), LetPageGo);
    out->view = nullptr;
}

PageEdit::~PageEdit() {
    mView.Release();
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
    // The page going in is the comic's now, with the view kept for it; the step keeps only the fact that it is there.
    engine::GameObject* view = mView.Take();
    KeepView(out);
    if (in) {
        in->view = view;
        manager->InsertPage(mIndex, std::move(*in));
    } else if (view) {
        LetPageGo(view);
    }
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
