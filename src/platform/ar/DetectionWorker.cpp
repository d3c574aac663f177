/*
 * Passes pictures to a worker thread through a single slot, and results back through a bounded
 * list. mMutex guards the slot, the flags, the counter and the results; the worker releases it
 * while detecting, so Submit and TakeResults are not held up by a detection. mWake signals a
 * picture or a stop, mIdle that nothing is left to do.
 */
#include "platform/ar/DetectionWorker.h"

#include <exception>

#include "platform/engine/Debug.h"

namespace ar {

DetectionWorker::DetectionWorker(TagDetector::Settings settings) {
    try {
        mDetector.emplace(settings);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AR: the marker detector cannot be created, so no marker will be found: ") +
                                e.what());
    }
    // Started last, so the detector is complete before Run can touch it.
    mThread = std::thread([this] { Run(); });
}

DetectionWorker::~DetectionWorker() {
    {
        std::lock_guard lock(mMutex);
        // A detection under way finishes before join returns, but a picture still waiting is
        // abandoned.
        mStop = true;
    }
    mWake.notify_all();
    mThread.join();
}

void DetectionWorker::Submit(std::shared_ptr<const camera::CameraFrame> frame, double time) {
    if (!frame)
        return;
    {
        std::lock_guard lock(mMutex);
        // With A in detection and B waiting, handing in C discards B and adds one to the count.
        if (mPending)
            ++mDropped;
        mPending = std::move(frame);
        mPendingTime = time;
    }
    mWake.notify_one();
}

std::vector<DetectionWorker::Result> DetectionWorker::TakeResults() {
    std::lock_guard lock(mMutex);
    std::vector<Result> out;
    out.swap(mResults);
    return out;
}

void DetectionWorker::WaitIdle() {
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return !mPending && !mBusy; });
}

uint64_t DetectionWorker::droppedCount() const {
    std::lock_guard lock(mMutex);
    return mDropped;
}

void DetectionWorker::Run() {
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return mStop || mPending; });
        if (mStop)
            break;
        std::shared_ptr<const camera::CameraFrame> frame = std::move(mPending);
        mPending.reset();
        Result result;
        result.time = mPendingTime;
        result.index = frame->index;
        // Set under the same lock that emptied the slot, so WaitIdle cannot see an idle moment
        // while this picture is unprocessed.
        mBusy = true;
        lock.unlock();
        if (mDetector) {
            try {
                result.tags = mDetector->Detect(*frame);
            } catch (const std::exception&) {
                result.tags.clear();  // a picture the library cannot handle counts as one without markers
            }
        }
        frame.reset();
        lock.lock();
        mBusy = false;
        // Nobody collecting (the app paused) must not let results pile up: the oldest go first.
        if (mResults.size() >= kMaxResults)
            mResults.erase(mResults.begin());
        mResults.push_back(std::move(result));
        if (!mPending)
            mIdle.notify_all();
    }
    mBusy = false;
    mIdle.notify_all();
}

}  // namespace ar
