/*
 * Applies a screen's history policy to a stack whose last element is the top. Both Register
 * overloads end in the same switch, and new entries pass through Push, which refuses an id that is
 * already on top.
 */
#include "screens/ScreenHistory.h"

#include <cstddef>
#include <stdexcept>

#include "screens/IBaseScreen.h"

void ScreenHistory::Register(const IBaseScreen& aScreen, const std::any& aParameters) {
    Register(aScreen.ScreenId(), aScreen.History(), aParameters);
}

void ScreenHistory::Register(EScreen aScreenId, EScreenHistory aPolicy, const std::any& aParameters) {
    switch (aPolicy) {
        case EScreenHistory::ClearAndRegister:
            // Emptied first, so Push finds no equal id on top and the new parameters are stored.
            mScreenStack.clear();
            Push(aScreenId, aParameters);
            break;
        case EScreenHistory::Clear:
            mScreenStack.clear();
            break;
        case EScreenHistory::Register:
            Push(aScreenId, aParameters);
            break;
        case EScreenHistory::None:
            break;
    }
}

void ScreenHistory::Push(EScreen aScreenId, const std::any& aParameters) {
    // A repeated id keeps its old entry, old parameters included.
    if (!mScreenStack.empty() && mScreenStack.back().mScreenId == aScreenId)
        return;
    mScreenStack.push_back({aScreenId, aParameters});
}

void ScreenHistory::Unregister() {
    if (!mScreenStack.empty())
        mScreenStack.pop_back();
}

const SScreenInfo& ScreenHistory::Back() const {
    if (mScreenStack.empty())
        throw std::logic_error("The history is empty!");
    return mScreenStack.back();
}

void ScreenHistory::PopUntil(EScreen aScreenId) {
    while (!mScreenStack.empty() && mScreenStack.back().mScreenId != aScreenId)
        mScreenStack.pop_back();
}

void ScreenHistory::Remove(EScreen aScreenId) {
    for (size_t i = mScreenStack.size(); i-- > 0;) {
        if (mScreenStack[i].mScreenId != aScreenId)
            continue;
        mScreenStack.erase(mScreenStack.begin() + static_cast<std::ptrdiff_t>(i));
        // Example: removing B from A, B, A at i = 1 leaves A, A, so index 1 goes too. The bounds
        // skip this test when the bottom or the top entry was removed, as no two entries meet
        // then.
        if (i > 0 && i < mScreenStack.size() && mScreenStack[i].mScreenId == mScreenStack[i - 1].mScreenId)
            mScreenStack.erase(mScreenStack.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

std::vector<SScreenInfo> ScreenHistory::HistoryList() const {
    return std::vector<SScreenInfo>(mScreenStack.rbegin(), mScreenStack.rend());
}
