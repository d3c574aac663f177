/*
 * Takes requests by two routes: SendCommand puts a ready command straight at the end of the queue,
 * while PendingCommand and FillPendingCommand gather screens in one batch per kind until
 * SendPending moves the batch there. ProcessCommand, run every frame, raises the show or hide
 * event for each live screen of the front command and holds back the next command until those
 * transitions are over. The grouping flag changes nothing in here; callers read it to choose the
 * route.
 */
#include "screens/ScreenCommandControl.h"

#include "screens/BaseScreen.h"

void ScreenCommandControl::SendCommand(EScreenCommand aCommandType, BaseScreen* aScreen) {
    mCommandQueue.push_back(std::make_shared<ScreenCommand>(aCommandType, aScreen));
}

void ScreenCommandControl::PendingCommand(EScreenCommand aCommandType, EScreen aScreenId, BaseScreen* aScreen) {
    auto it = mBatchingPendingCommand.find(aCommandType);
    if (it != mBatchingPendingCommand.end()) {
        it->second->AddToGroup(aScreenId);
    } else {
        mBatchingPendingCommand[aCommandType] = std::make_shared<ScreenCommand>(aCommandType, aScreenId);
    }
    if (aScreen)
        FillPendingCommand(aCommandType, aScreen);
}

void ScreenCommandControl::FillPendingCommand(EScreenCommand aCommandType, BaseScreen* aScreen) {
    auto it = mBatchingPendingCommand.find(aCommandType);
    if (it != mBatchingPendingCommand.end())
        it->second->LinkScreen(aScreen);
}

void ScreenCommandControl::CancelPending(EScreenCommand aCommandType, EScreen aScreenId) {
    auto it = mBatchingPendingCommand.find(aCommandType);
    if (it != mBatchingPendingCommand.end())
        it->second->RemoveFromGroup(aScreenId);
}

const ScreenCommand* ScreenCommandControl::PendingCommandOf(EScreenCommand aCommandType) const {
    auto it = mBatchingPendingCommand.find(aCommandType);
    return it == mBatchingPendingCommand.end() ? nullptr : it->second.get();
}

// A kind without a batch is skipped. Erasing the batch makes the next request of that kind start a
// new one.
void ScreenCommandControl::Release(EScreenCommand aCommandType) {
    auto it = mBatchingPendingCommand.find(aCommandType);
    if (it == mBatchingPendingCommand.end())
        return;
    mCommandQueue.push_back(it->second);
    mBatchingPendingCommand.erase(it);
}

engine::Task<> ScreenCommandControl::SendPending() {
    // Hides go out without a readiness check, so they are queued ahead of shows that still wait
    // for their screens.
    Release(EScreenCommand::HideForward);
    Release(EScreenCommand::HideBackward);
    for (EScreenCommand kind : {EScreenCommand::ShowForward, EScreenCommand::ShowBackward}) {
        for (;;) {
            // Looked up again after each frame, because screens are linked or cancelled during the
            // wait. ShowBackward is not looked at until ShowForward has been released or found
            // absent.
            auto it = mBatchingPendingCommand.find(kind);
            if (it == mBatchingPendingCommand.end())
                break;
            if (it->second->IsReady()) {
                Release(kind);
                break;
            }
            co_await engine::NextFrame();
        }
    }
}

void ScreenCommandControl::ProcessCommand() {
    if (mCurrentCommand) {
        if (!mCurrentCommand->IsTransitionEnd())
            return;
        mCurrentCommand.reset();
    }
    if (mCommandQueue.empty())
        return;
    std::shared_ptr<ScreenCommand> command = mCommandQueue.front();
    mCommandQueue.pop_front();
    // Set before the events are raised, so a handler that asks for the current command gets this
    // one.
    mCurrentCommand = command;
    // A copy of the list: a handler may destroy a screen (one without a transition hides at once).
    const std::vector<engine::Ref<BaseScreen>> screens = command->ScreenList();
    for (const auto& ref : screens) {
        BaseScreen* screen = ref.get();
        if (!screen)
            continue;
        switch (command->Command()) {
            case EScreenCommand::ShowForward:
                OnCommandShow.Invoke(screen, false);
                break;
            case EScreenCommand::HideForward:
                OnCommandHide.Invoke(screen, false);
                break;
            case EScreenCommand::ShowBackward:
                OnCommandShow.Invoke(screen, true);
                break;
            case EScreenCommand::HideBackward:
                OnCommandHide.Invoke(screen, true);
                break;
        }
    }
}

bool ScreenCommandControl::InTransition() const {
    return mCurrentCommand && !mCurrentCommand->IsTransitionEnd();
}
