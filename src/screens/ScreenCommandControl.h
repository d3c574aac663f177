#pragma once
// The screen transition queue: shows and hides run strictly one after another, each command waiting until all
// of its screens have ended their transition animations. Requests made while a group is open are merged into at
// most one command per kind and released together, hides before shows.
#include <deque>
#include <map>
#include <memory>

#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "screens/EScreen.h"
#include "screens/ScreenCommand.h"

class BaseScreen;

class ScreenCommandControl {
public:
    engine::Event<BaseScreen*, bool> OnCommandShow;  // (screen, backward)
    engine::Event<BaseScreen*, bool> OnCommandHide;  // (screen, backward)

    // Enqueues a ready command for one screen.
    void SendCommand(EScreenCommand aCommandType, BaseScreen* aScreen);
    // Adds the id to the open group's command of this kind (creating it), then links the screen if given.
    void PendingCommand(EScreenCommand aCommandType, EScreen aScreenId, BaseScreen* aScreen = nullptr);
    // Links a created screen into the group's command of this kind.
    void FillPendingCommand(EScreenCommand aCommandType, BaseScreen* aScreen);
    // Stops the group's command of this kind from waiting for a screen whose creation failed.
    void CancelPending(EScreenCommand aCommandType, EScreen aScreenId);

    void BeginGroup() { mIsGrouped = true; }
    void EndGroup() { mIsGrouped = false; }
    bool IsGrouping() const { return mIsGrouped; }

    // Frame task: releases the group's commands into the queue, hides first, each show once it is ready.
    engine::Task<> SendPending();
    // One step of the queue (every frame): forgets a finished current command and starts the next one.
    void ProcessCommand();

    bool InTransition() const;
    size_t QueuedCount() const { return mCommandQueue.size(); }
    const ScreenCommand* CurrentCommand() const { return mCurrentCommand.get(); }
    const ScreenCommand* PendingCommandOf(EScreenCommand aCommandType) const;

private:
    void Release(EScreenCommand aCommandType);

    std::deque<std::shared_ptr<ScreenCommand>> mCommandQueue;
    std::map<EScreenCommand, std::shared_ptr<ScreenCommand>> mBatchingPendingCommand;
    std::shared_ptr<ScreenCommand> mCurrentCommand;
    bool mIsGrouped = false;
};
