#pragma once
// One step of a comic's undo history: a change the child made, kept as small before and after records of what it
// touched (never a copy of the whole comic). Undo puts the comic back as it was before the change and Redo makes
// the change again; both also show the result on the screens that show the comic.
#include <cstddef>
#include <memory>

#include "comic/ComicPanelData.h"

class ComicEdit {
public:
    virtual ~ComicEdit() = default;

    virtual void Undo() = 0;
    virtual void Redo() = 0;

    // The panel record the change was made on; none for a change of the comic as a whole (pages, music).
    const std::shared_ptr<ComicPanelData>& panel() const { return mPanel; }
    // Whether the panel editor, open on this step's panel, can show the step undone (`undo`) or made again: a
    // change that would leave the panel without a photo is for the comic's screen only.
    virtual bool ShowsInPanelEditor(bool undo) const {
        (void)undo;
        return true;
    }
    // Bytes of photos that only this step keeps alive.
    virtual size_t keptBytes() const { return 0; }

protected:
    explicit ComicEdit(std::shared_ptr<ComicPanelData> panel) : mPanel(std::move(panel)) {}

private:
    std::shared_ptr<ComicPanelData> mPanel;
};
