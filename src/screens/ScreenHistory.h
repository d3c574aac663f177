#pragma once
// The navigation history: a stack of screens with their parameters, filled by each shown screen's history policy
// and walked back by the screen manager's back step. The same id is never pushed twice in a row.
#include <any>
#include <vector>

#include "screens/EScreenHistory.h"
#include "screens/SScreenInfo.h"

class IBaseScreen;

class ScreenHistory {
public:
    // Applies the screen's own history policy, with its id and parameters.
    void Register(const IBaseScreen& aScreen, const std::any& aParameters);
    // The same for an id and a policy directly.
    void Register(EScreen aScreenId, EScreenHistory aPolicy, const std::any& aParameters);
    void Unregister();
    bool IsEmpty() const { return mScreenStack.empty(); }
    bool HaveHistory() const { return !mScreenStack.empty(); }
    // The top entry, left in place; throws std::logic_error("The history is empty!") when there is none.
    const SScreenInfo& Back() const;
    void Clear() { mScreenStack.clear(); }
    // Drops entries from the top until `aScreenId` is on top or nothing is left.
    void PopUntil(EScreen aScreenId);
    // Removes the topmost entry of `aScreenId`, if any; of the two entries that may then meet with one id, the
    // lower one stays, as if the upper one had never been pushed.
    void Remove(EScreen aScreenId);
    // A copy of the entries, top first.
    std::vector<SScreenInfo> HistoryList() const;
    size_t Count() const { return mScreenStack.size(); }

private:
    void Push(EScreen aScreenId, const std::any& aParameters);
    std::vector<SScreenInfo> mScreenStack;  // bottom first
};
