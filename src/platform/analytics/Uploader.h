#pragma once
// Runs analytics uploads one at a time, so that no frame waits for the network. The main thread submits a
// request and later collects its result; nothing here touches the engine. In the app a worker thread of its own
// sends each request; in stepped mode (tests, tools) nothing is sent until the caller says Step(), on its own
// thread, so every state in between can be looked at without waiting on time.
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
    enum class Mode { Thread, Stepped };

    explicit Uploader(Transport transport, Mode mode = Mode::Thread);
    ~Uploader();  // ends a running transfer early and waits for the thread
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // Main thread. False (and nothing happens) while an earlier request has not been collected.
    bool Submit(UploadRequest request, std::vector<uint64_t> ids);
    // Main thread: the finished request's result, once.
    std::optional<UploadResult> TakeResult();
    // Main thread: a request was submitted and its result not yet taken.
    bool Busy() const { return mBusy; }

    // Stepped mode: sends the submitted request, if one waits, on the calling thread. Returns whether one was sent.
    bool Step();
    // Blocks until the submitted request has its result (for tools that must finish before they exit).
    void WaitForResult();

private:
    void Run();
    // Sends the waiting request and stores its result; false when none waits.
    bool Transfer(std::unique_lock<std::mutex>& lock);

    Transport mTransport;
    Mode mMode;
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::optional<UploadRequest> mPending;
    std::vector<uint64_t> mPendingIds;
    std::optional<UploadResult> mResult;
    std::atomic<bool> mStop{false};
    bool mBusy = false;  // main thread only
};

}  // namespace analytics
