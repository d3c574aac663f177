/*
 * Spreads numbered jobs over the calling thread and a pool of helper threads that start when first
 * needed. A run publishes its job and counters under mMutex, wakes the helpers and then takes jobs
 * itself; whichever thread is free takes the next index. The caller returns once the last job has
 * finished, and rethrows the first exception a job threw.
 */
#include "platform/graphics/RasterWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace graphics {

namespace {

// Set while this thread runs a pooled job. A nested run then stays on the thread; entering the
// pool again would wait for mRunMutex, which the outer run holds until that very job ends.
thread_local bool tInJob = false;

int DefaultThreads() {
    // Text that is not a number reads as 0 and becomes 1; 8 becomes 4.
    if (const char* chosen = std::getenv("QCM_RENDER_THREADS"); chosen && *chosen)
        return std::clamp(std::atoi(chosen), 1, RasterWorkers::kMaxThreads);
    // May be 0 when the count is unknown, which the clamp turns into 1.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, RasterWorkers::kMaxThreads);
}

// The helper threads (one fewer than the drawing's threads) and the run they are working on.
class Pool {
public:
    static Pool& Get() {
        static Pool pool;
        return pool;
    }

    int threads = DefaultThreads();

    void Run(int count, const std::function<void(int)>& job) {
        std::lock_guard one(mRunMutex);
        Grow(threads - 1);
        {
            std::lock_guard lock(mMutex);
            mJob = &job;
            mCount = count;
            mNext = 0;
            // Counts unfinished jobs, not untaken ones, so it reaches 0 after the last job has
            // returned.
            mPending = count;
            mError = nullptr;
            ++mGeneration;
        }
        mWake.notify_all();
        Work();
        std::unique_lock lock(mMutex);
        // Needed although Work has returned: helpers may still be inside jobs, and they use the
        // caller's function object through a pointer.
        mDone.wait(lock, [this] { return mPending == 0; });
        mJob = nullptr;
        if (mError)
            std::rethrow_exception(std::exchange(mError, nullptr));
    }

    ~Pool() {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        for (std::thread& t : mThreads)
            t.join();
    }

private:
    void Grow(int helpers) {
        while (static_cast<int>(mThreads.size()) < helpers)
            mThreads.emplace_back([this] { Loop(); });
    }

    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mMutex);
                // Comparing generations lets a helper that was busy during the notification still
                // notice the new run, and keeps it from waking twice for one.
                mWake.wait(lock, [&] { return mStopping || mGeneration != seen; });
                if (mStopping)
                    return;
                seen = mGeneration;
            }
            Work();
        }
    }

    // Takes jobs of the current run until none is left.
    void Work() {
        for (;;) {
            int index;
            const std::function<void(int)>* job;
            {
                std::lock_guard lock(mMutex);
                if (!mJob || mNext >= mCount)
                    return;
                index = mNext++;
                job = mJob;
            }
            tInJob = true;
            try {
                (*job)(index);
            } catch (...) {
                // A failed job still counts as finished below and the others go on; exceptions
                // after the first are dropped.
                std::lock_guard lock(mMutex);
                if (!mError)
                    mError = std::current_exception();
            }
            tInJob = false;
            std::lock_guard lock(mMutex);
            if (--mPending == 0)
                mDone.notify_all();
        }
    }

    std::mutex mRunMutex;
    std::mutex mMutex;
    std::condition_variable mWake, mDone;
    std::vector<std::thread> mThreads;
    const std::function<void(int)>* mJob = nullptr;
    int mCount = 0, mNext = 0, mPending = 0;
    uint64_t mGeneration = 0;
    bool mStopping = false;
    std::exception_ptr mError;
};

}  // namespace

int RasterWorkers::threads() {
    return Pool::Get().threads;
}

void RasterWorkers::SetThreads(int count) {
    Pool::Get().threads = std::clamp(count, 1, kMaxThreads);
}

void RasterWorkers::Run(int count, const std::function<void(int)>& job) {
    if (count <= 0)
        return;
    if (count == 1 || tInJob || threads() == 1) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    Pool::Get().Run(count, job);
}

}  // namespace graphics
