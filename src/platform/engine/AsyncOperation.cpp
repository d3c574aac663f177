/*
 * Holds callbacks until the work finishes, then runs them in the order they were added.
 */
#include "platform/engine/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (mDone) {
        callback(*this);
    } else {
        mCallbacks.push_back(std::move(callback));
    }
}

void AsyncOperation::Complete() {
    if (mDone)
        return;
    mProgress = 1.0f;
    mDone = true;
    // The list moves to a local first, so a callback that uses this operation cannot disturb the
    // loop.
    auto callbacks = std::move(mCallbacks);
    mCallbacks.clear();
    for (auto& cb : callbacks)
        cb(*this);
}

WaitAwaiter AsyncOperation::operator co_await() const {
    return Until([this] { return mDone; });
}

}  // namespace engine
