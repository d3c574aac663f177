/*
 * Runs a pool of workers that take file requests from a shared list, newest first, and leave
 * finished thumbnails for the caller to collect. One mutex guards the jobs, the results, the busy
 * count and the stop flag; mWake tells workers about new jobs or stopping, mIdle tells waiters
 * that nothing is queued or running.
 */
#include "platform/graphics/PictureThumbnailer.h"

#include <algorithm>
#include <utility>

namespace graphics {

PictureThumbnailer::PictureThumbnailer(PictureFit fit, int threads) : mFit(fit) {
    // With 8 hardware threads this gives 3 workers; when the count is unknown (0) it gives 1.
    if (threads <= 0)
        threads = int(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
    for (int i = 0; i < threads; ++i)
        mThreads.emplace_back([this] { Run(); });
}

PictureThumbnailer::~PictureThumbnailer() {
    {
        // Queued jobs are dropped, but a worker in the middle of a picture finishes it before join
        // returns.
        std::lock_guard lock(mMutex);
        mStop = true;
        mJobs.clear();
    }
    mWake.notify_all();
    for (std::thread& t : mThreads)
        t.join();
}

uint64_t PictureThumbnailer::Request(const std::filesystem::path& file) {
    uint64_t ticket;
    {
        std::lock_guard lock(mMutex);
        ticket = mNextTicket++;
        mJobs.push_back({ticket, file});
    }
    mWake.notify_one();
    return ticket;
}

void PictureThumbnailer::Cancel(uint64_t ticket) {
    std::lock_guard lock(mMutex);
    auto it = std::find_if(mJobs.begin(), mJobs.end(), [&](const Job& j) { return j.ticket == ticket; });
    if (it != mJobs.end())
        mJobs.erase(it);
    // Removing the last queued job can itself make the pool idle, with no worker left to announce
    // it.
    if (mJobs.empty() && mBusy == 0)
        mIdle.notify_all();
}

void PictureThumbnailer::CancelAll() {
    std::lock_guard lock(mMutex);
    mJobs.clear();
    if (mBusy == 0)
        mIdle.notify_all();
}

namespace {
bool gWaitForResults = false;
}

void PictureThumbnailer::SetWaitForResults(bool wait) {
    gWaitForResults = wait;
}

std::vector<PictureThumbnailer::Result> PictureThumbnailer::TakeResults() {
    std::unique_lock lock(mMutex);
    if (gWaitForResults)
        mIdle.wait(lock, [this] { return mJobs.empty() && mBusy == 0; });
    return std::exchange(mResults, {});
}

// Pictures being made are not counted, so 0 does not mean idle.
size_t PictureThumbnailer::pendingCount() const {
    std::lock_guard lock(mMutex);
    return mJobs.size();
}

void PictureThumbnailer::WaitIdle() {
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mJobs.empty() && mBusy == 0; });
}

void PictureThumbnailer::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || !mJobs.empty(); });
        if (mStop)
            return;
        Job job = std::move(mJobs.back());
        mJobs.pop_back();
        // Counted under the same lock that removed the job, so a waiter cannot see an empty queue
        // and take the pool for idle while this picture is still unmade. The slow read then runs
        // unlocked.
        ++mBusy;
        lock.unlock();
        Result r;
        r.ticket = job.ticket;
        r.file = std::move(job.file);
        r.outcome = PictureDecoder::Read(r.file, mFit, r.image);
        lock.lock();
        --mBusy;
        mResults.push_back(std::move(r));
        if (mJobs.empty() && mBusy == 0)
            mIdle.notify_all();
    }
}

}  // namespace graphics
