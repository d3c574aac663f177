#pragma once
// A change of some fields of a panel (its stickers and bubbles, sound, filter) or of the comic (colour set, title,
// music): the values they had before and the ones they have after.
#include "editing/ComicEdit.h"
#include "editing/ComicFields.h"

class FieldsEdit : public ComicEdit {
public:
    FieldsEdit(std::shared_ptr<ComicPanelData> panel, ComicFields before, ComicFields after)
        : ComicEdit(std::move(panel)), mBefore(std::move(before)), mAfter(std::move(after)) {}

    void Undo() override;
    void Redo() override;

    const ComicFields& before() const { return mBefore; }
    const ComicFields& after() const { return mAfter; }

private:
    ComicFields mBefore;
    ComicFields mAfter;
};
