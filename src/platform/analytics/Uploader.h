#pragma once
// Runs analytics uploads on a worker thread, one at a time, so that no frame waits for the network. The main
// thread submits a request and later collects its result; nothing here touches the engine.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/analytics/UploadRequest.h"

namespace analytics {

struct UploadResult {
    std::vector<uint64_t> ids;  // the queued events the request carried
    UploadResponse response;
};

class Uploader {
public:
    using Transport = std::function<UploadResponse(const UploadRequest&, const std::atomic<bool>& abort)>;

    explicit Uploader(Transport transport);
    ~Uploader();  // ends a running transfer early and waits for the thread
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // Main thread. False (and nothing happens) while an earlier request has not been collected.
    bool Submit(UploadRequest request, std::vector<uint64_t> ids);
    // Main thread: the finished request's result, once.
    std::optional<UploadResult> TakeResult();
    // Main thread: a request was submitted and its result not yet taken.
    bool Busy() const { return mBusy; }

private:
    void Run();

    Transport mTransport;
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::optional<UploadRequest> mPending;
    std::vector<uint64_t> mPendingIds;
    std::optional<UploadResult> mResult;
    std::atomic<bool> mStop{false};
    bool mBusy = false;  // main thread only
};

}  // namespace analytics
