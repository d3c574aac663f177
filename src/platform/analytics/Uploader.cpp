#include "platform/analytics/Uploader.h"

namespace analytics {

Uploader::Uploader(Transport transport) : mTransport(std::move(transport)) {}

Uploader::~Uploader() {
    {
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
    if (!mThread.joinable())
        mThread = std::thread([this] { Run(); });
    mWake.notify_all();
    return true;
}

std::optional<UploadResult> Uploader::TakeResult() {
    std::lock_guard lock(mMutex);
    if (!mResult)
        return std::nullopt;
    std::optional<UploadResult> out = std::move(mResult);
    mResult.reset();
    mBusy = false;
    return out;
}

void Uploader::Run() {
    for (;;) {
        UploadRequest request;
        std::vector<uint64_t> ids;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return mStop.load() || mPending.has_value(); });
            if (mStop)
                return;
            request = std::move(*mPending);
            mPending.reset();
            ids = std::move(mPendingIds);
        }
        UploadResponse response;
        try {
            response = mTransport(request, mStop);
        } catch (const std::exception& e) {
            response.error = e.what();
        } catch (...) {
            response.error = "unknown failure";
        }
        std::lock_guard lock(mMutex);
        mResult = UploadResult{std::move(ids), std::move(response)};
    }
}

}  // namespace analytics
