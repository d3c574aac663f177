/*
 * A command built from an id starts unready and gathers its screens through LinkScreen, while one
 * built from a screen is ready at once.
 */
#include "screens/ScreenCommand.h"

#include "screens/BaseScreen.h"

ScreenCommand::ScreenCommand(EScreenCommand aCommand, EScreen aScreenId) : mCommand(aCommand) {
    mScreenNeeded.insert(aScreenId);
}

ScreenCommand::ScreenCommand(EScreenCommand aCommand, BaseScreen* aScreen)
    : mCommand(aCommand), mScreen(aScreen), mIsReady(true) {
    mSubScreenList.emplace_back(aScreen);
}

void ScreenCommand::AddToGroup(EScreen aScreenId) {
    mScreenNeeded.insert(aScreenId);
}

void ScreenCommand::LinkScreen(BaseScreen* aScreen) {
    if (!aScreen)
        return;
    auto it = mScreenNeeded.find(aScreen->ScreenId());
    if (it == mScreenNeeded.end())
        return;
    // With A and B awaited, linking A leaves B and the command unready; linking B empties the set
    // and makes it ready.
    mSubScreenList.emplace_back(aScreen);
    mScreenNeeded.erase(it);
    mIsReady = mScreenNeeded.empty();
}

void ScreenCommand::RemoveFromGroup(EScreen aScreenId) {
    if (mScreenNeeded.erase(aScreenId) > 0)
        mIsReady = mScreenNeeded.empty();
}

bool ScreenCommand::IsTransitionEnd() const {
    for (const auto& screen : mSubScreenList) {
        // An empty reference counts as ended, so a destroyed screen cannot hold up the queue.
        if (screen && screen->IsTransitionning())
            return false;
    }
    return true;
}
