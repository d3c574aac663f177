#pragma once
// The undo history of the comic being edited: the steps the child made, in order, and how far they are done. A
// new change drops the steps that could still be redone. The history keeps at least MIN_STEPS steps and at most
// MAX_STEPS; past MIN_STEPS the oldest go first once the photos that only the steps keep pass MAX_KEPT_BYTES.
// Each comic has its own: loading or starting another comic starts an empty one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "editing/ComicEdit.h"

class ComicHistory {
public:
    static constexpr size_t MAX_STEPS = 500;
    static constexpr size_t MIN_STEPS = 100;
    static constexpr size_t MAX_KEPT_BYTES = size_t(256) << 20;

    // The history of the comic manager's current comic (an empty one when there is no comic).
    static ComicHistory& Current();

    // Records a change that has just been made. Ignored while a step is being undone or redone.
    void Add(std::unique_ptr<ComicEdit> step);
    // The step that Undo would take back, and the one Redo would make again; nullptr when there is none.
    const ComicEdit* NextUndo() const;
    const ComicEdit* NextRedo() const;
    // Takes the last done step back / makes the next undone one again; false when there is none.
    bool Undo();
    bool Redo();

    size_t undoCount() const { return mPosition; }
    size_t redoCount() const { return mSteps.size() - mPosition; }
    // Changes whenever a step is added, undone or redone, so that buttons can follow the history cheaply.
    uint64_t version() const { return mVersion; }
    // Whether a step is being undone or redone just now.
    bool applying() const { return mApplying; }

private:
    void Changed();
    void Trim();

    std::vector<std::unique_ptr<ComicEdit>> mSteps;
    size_t mPosition = 0;  // the steps before it are done
    uint64_t mVersion = 0;
    bool mApplying = false;
};
