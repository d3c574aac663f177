#pragma once
// The progress of work that finishes in a later frame (scene loads and unloads, file reads).
// `co_await *op` inside a frame task waits until it is done.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Task.h"

namespace engine {

class AsyncOperation {
public:
    float progress() const { return mProgress; }
    bool isDone() const { return mDone; }
    // Called once when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    WaitAwaiter operator co_await() const;

    // For the code that performs the work.
    void SetProgress(float p) { mProgress = p; }
    void Complete();

private:
    float mProgress = 0.0f;
    bool mDone = false;
    std::vector<std::function<void(AsyncOperation&)>> mCallbacks;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
