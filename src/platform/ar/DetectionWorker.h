#pragma once
// Runs marker detection on a thread of its own so that the interface never waits for it. Only the newest
// picture counts: a picture handed in while the worker is busy replaces the one still waiting. Results are
// collected by the main thread, which polls them once per engine frame. The detector is made on the thread that
// makes the worker, so that a detector that cannot be made is logged there; the worker then answers every picture
// with no markers, so that nobody waits for it.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ar/TagDetection.h"
#include "platform/ar/TagDetector.h"
#include "platform/camera/CameraFrame.h"

namespace ar {

class DetectionWorker {
public:
    struct Result {
        double time = 0;     // game time at which the picture was handed in
        uint64_t index = 0;  // the picture's index from its source
        std::vector<TagDetection> tags;
    };

    explicit DetectionWorker(TagDetector::Settings settings = {});
    ~DetectionWorker();
    DetectionWorker(const DetectionWorker&) = delete;
    DetectionWorker& operator=(const DetectionWorker&) = delete;

    // Hands in a picture taken at game time `time`; replaces a picture still waiting.
    void Submit(std::shared_ptr<const camera::CameraFrame> frame, double time);
    // The results finished since the last call, oldest first.
    std::vector<Result> TakeResults();
    // Blocks until no picture is waiting or being processed (tools, tests and benchmarks).
    void WaitIdle();
    // Pictures dropped because a newer one replaced them before the worker got to them.
    uint64_t droppedCount() const;

private:
    static constexpr size_t kMaxResults = 64;
    void Run();

    std::optional<TagDetector> mDetector;  // used by the worker thread alone once it runs
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::shared_ptr<const camera::CameraFrame> mPending;
    double mPendingTime = 0;
    bool mBusy = false;
    bool mStop = false;
    uint64_t mDropped = 0;
    std::vector<Result> mResults;
    std::thread mThread;
};

}  // namespace ar
