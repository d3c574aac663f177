#pragma once
// One step of the screen transition queue: show or hide, forward or backward, of one screen or of the screens of
// a group, which becomes ready once every awaited screen has been created and linked.
#include <set>
#include <vector>

#include "platform/engine/Ref.h"
#include "screens/EScreen.h"

class BaseScreen;

class ScreenCommand {
public:
    enum class EScreenCommand { ShowForward = 0, HideForward = 1, ShowBackward = 2, HideBackward = 3 };

    // A group command awaiting this screen id.
    ScreenCommand(EScreenCommand aCommand, EScreen aScreenId);
    // A ready command for one screen.
    ScreenCommand(EScreenCommand aCommand, BaseScreen* aScreen);

    EScreenCommand Command() const { return mCommand; }
    BaseScreen* Screen() const { return mScreen.get(); }
    const std::vector<engine::Ref<BaseScreen>>& ScreenList() const { return mSubScreenList; }
    const std::set<EScreen>& ScreensNeeded() const { return mScreenNeeded; }
    bool IsReady() const { return mIsReady; }

    void AddToGroup(EScreen aScreenId);
    // Joins an awaited screen; ready once nothing is awaited any more.
    void LinkScreen(BaseScreen* aScreen);
    // Gives up waiting for a screen that will never come (its creation failed).
    void RemoveFromGroup(EScreen aScreenId);
    // No screen of the command is still in its transition animation.
    bool IsTransitionEnd() const;

    static bool IsShow(EScreenCommand c) {
        return c == EScreenCommand::ShowForward || c == EScreenCommand::ShowBackward;
    }

private:
    EScreenCommand mCommand;
    engine::Ref<BaseScreen> mScreen;
    std::vector<engine::Ref<BaseScreen>> mSubScreenList;
    std::set<EScreen> mScreenNeeded;
    bool mIsReady = false;
};

using EScreenCommand = ScreenCommand::EScreenCommand;
