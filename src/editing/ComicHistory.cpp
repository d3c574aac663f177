/*
 * Keeps the undo steps in one list split by mPosition: steps before it are done, the rest can be
 * redone. Add, Undo and Redo move that position and end in Changed, which raises the version and
 * marks the comic as edited. While a step runs, mApplying makes all three return early, so edits
 * that the step itself triggers are not recorded.
 */
#include "editing/ComicHistory.h"

#include "comic/ComicManager.h"

ComicHistory& ComicHistory::Current() {
    ComicManager* manager = ComicManager::IsInstantiated() ? ComicManager::Instance() : nullptr;
    if (!manager || !manager->currentComic()) {
        // No comic, nothing to undo: a fresh empty history every time.
        static ComicHistory none;
        none = ComicHistory();
        return none;
    }
    // The comic manager keeps it with the comic and lets it go with it.
    if (!manager->editorState)
        manager->editorState = std::make_shared<ComicHistory>();
    // The cast is unchecked, so editorState must hold nothing but a ComicHistory.
    return *std::static_pointer_cast<ComicHistory>(manager->editorState);
}

void ComicHistory::Add(std::unique_ptr<ComicEdit> step) {
    if (!step || mApplying)
        return;
    // With five steps and position 3, the last two are dropped.
    mSteps.resize(mPosition);
    mSteps.push_back(std::move(step));
    mPosition = mSteps.size();
    Trim();
    Changed();
}

const ComicEdit* ComicHistory::NextUndo() const {
    return mPosition > 0 ? mSteps[mPosition - 1].get() : nullptr;
}

const ComicEdit* ComicHistory::NextRedo() const {
    return mPosition < mSteps.size() ? mSteps[mPosition].get() : nullptr;
}

bool ComicHistory::Undo() {
    if (mPosition == 0 || mApplying)
        return false;
    mApplying = true;
    --mPosition;
    mSteps[mPosition]->Undo();
    mApplying = false;
    Changed();
    return true;
}

bool ComicHistory::Redo() {
    if (mPosition >= mSteps.size() || mApplying)
        return false;
    mApplying = true;
    mSteps[mPosition]->Redo();
    ++mPosition;
    mApplying = false;
    Changed();
    return true;
}

void ComicHistory::Trim() {
    size_t kept = 0;
    for (const auto& step : mSteps)
        kept += step->keptBytes();
    size_t drop = 0;
    while (mSteps.size() - drop > MAX_STEPS || (mSteps.size() - drop > MIN_STEPS && kept > MAX_KEPT_BYTES)) {
        kept -= mSteps[drop]->keptBytes();
        ++drop;
    }
    if (drop == 0)
        return;
    mSteps.erase(mSteps.begin(), mSteps.begin() + static_cast<std::ptrdiff_t>(drop));
    // Trim runs after Add has put mPosition at the end, so this cannot go below zero.
    mPosition -= drop;
}

void ComicHistory::Changed() {
    ++mVersion;
    if (ComicManager::IsInstantiated())
        ComicManager::Instance()->MarkEdited();
}
