/*
 * Passes one request at a time from the main thread to a transport and hands the result back.
 * Submit stores the request, Transfer sends it from the worker or from Step, and TakeResult
 * collects the outcome and frees the slot for the next Submit. The mutex guards the request, its
 * ids and the result.
 */
#include "platform/analytics/Uploader.h"

namespace analytics {

Uploader::Uploader(Transport transport, Mode mode) : mTransport(std::move(transport)), mMode(mode) {}

Uploader::~Uploader() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

bool Uploader::Submit(UploadRequest request, std::vector<uint64_t> ids) {
    if (mBusy)
        return false;
    {
        std::lock_guard lock(mMutex);
        mPending = std::move(request);
        mPendingIds = std::move(ids);
    }
    mBusy = true;
    if (mMode == Mode::Thread && !mThread.joinable())
        mThread = std::thread([this] { Run(); });
    mWake.notify_all();
    return true;
}

std::optional<UploadResult> Uploader::TakeResult() {
    std::lock_guard lock(mMutex);
    if (!mResult)
        return std::nullopt;
    std::optional<UploadResult> out = std::move(mResult);
    // A moved-from optional still counts as full, so it is emptied explicitly.
    mResult.reset();
    mBusy = false;
    return out;
}

bool Uploader::Step() {
    std::unique_lock lock(mMutex);
    return mMode == Mode::Stepped && Transfer(lock);
}

void Uploader::WaitForResult() {
    if (mMode == Mode::Stepped) {
        Step();
        return;
    }
    std::unique_lock lock(mMutex);
    mDone.wait(lock, [this] { return mResult.has_value() || (!mPending && !mBusy); });
}

bool Uploader::Transfer(std::unique_lock<std::mutex>& lock) {
    if (!mPending)
        return false;
    UploadRequest request = std::move(*mPending);
    mPending.reset();
    std::vector<uint64_t> ids = std::move(mPendingIds);
    // The transport runs unlocked, so TakeResult can poll without waiting for the network.
    lock.unlock();
    UploadResponse response;
    try {
        response = mTransport(request, mStop);
    } catch (const std::exception& e) {
        // An exception becomes an error result; otherwise it would end the worker's thread
        // function and terminate the program.
        response.error = e.what();
    } catch (...) {
        response.error = "unknown failure";
    }
    lock.lock();
    mResult = UploadResult{std::move(ids), std::move(response)};
    mDone.notify_all();
    return true;
}

void Uploader::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop.load() || mPending.has_value(); });
        if (mStop)
            return;
        Transfer(lock);
    }
}

}  // namespace analytics
