#pragma once
// Makes small pictures of photo files on worker threads, so that a folder of thousands of photos can be shown at
// once and fill in as its thumbnails arrive. The request made last is served first (what the child scrolled to
// is what matters), a request nobody needs any more can be withdrawn, and the main thread collects finished
// thumbnails when it likes. No engine object is touched off the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PictureFit.h"

namespace graphics {

class PictureThumbnailer {
public:
    struct Result {
        uint64_t ticket = 0;
        std::filesystem::path file;
        PictureDecoder::Result outcome;
        DecodedImage image;  // the thumbnail, empty when the outcome is a problem
    };

    // Thumbnails are placed into `fit`'s frame; threads: 0 picks a number that leaves the main thread a core.
    explicit PictureThumbnailer(PictureFit fit, int threads = 0);
    ~PictureThumbnailer();
    PictureThumbnailer(const PictureThumbnailer&) = delete;
    PictureThumbnailer& operator=(const PictureThumbnailer&) = delete;

    const PictureFit& fit() const { return mFit; }
    // Queues a file and returns the ticket its result will carry.
    uint64_t Request(const std::filesystem::path& file);
    // Withdraws a request that has not started; a thumbnail already being made still arrives.
    void Cancel(uint64_t ticket);
    void CancelAll();
    // The thumbnails finished since the last call.
    std::vector<Result> TakeResults();
    // Makes TakeResults wait until every request is done, so that a run in game time (headless, scripted) shows
    // the same thumbnails at the same frame whatever the machine's load.
    static void SetWaitForResults(bool wait);
    // Requests not started yet.
    size_t pendingCount() const;
    // Blocks until every request is done (tests and benchmarks).
    void WaitIdle();

private:
    struct Job {
        uint64_t ticket;
        std::filesystem::path file;
    };
    void Run();

    PictureFit mFit;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Job> mJobs;  // the newest at the back, served first
    std::vector<Result> mResults;
    uint64_t mNextTicket = 1;
    int mBusy = 0;
    bool mStop = false;
    std::vector<std::thread> mThreads;
};

}  // namespace graphics
