#pragma once
// Records an MP4 video: the main thread commits pictures and sound stamped with recording time, and two
// workers convert the pictures (colour and size; a picture of the video's own size is converted as it is committed,
// which costs no more than copying it) and encode and write the file, behind bounded queues, so the main thread
// draws the next frame while the last one is encoded. A full queue makes the committing thread
// wait: that is how a recording that runs faster than real time is held to the encoder's pace.
//
// The file is written to a temporary file beside it (created exclusively under a random name), flushed to disk and
// renamed when it is complete; a failed recording removes it. The outcome, the file's path or the reason for
// failing, reaches the callbacks on the main thread from a later frame (the recorder pump). An encoder or disk
// error ends the recording at once: commits then return false and no file is reported.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "platform/video/FrameConverter.h"
#include "platform/video/RecorderSettings.h"

namespace graphics {
class Surface;
}

namespace video {

class MP4Recorder {
public:
    using CreatedFn = std::function<void(const std::string& path)>;
    using FailedFn = std::function<void(const std::string& reason)>;
    enum class State { Recording, Finishing, Completed, Failed };

    // Starts a recording; its workers open the file. Callbacks that refer to engine objects check them first:
    // they may come after their owner is gone.
    static std::shared_ptr<MP4Recorder> Start(RecorderSettings settings, CreatedFn onCreated, FailedFn onFailed = {});
    ~MP4Recorder();
    MP4Recorder(const MP4Recorder&) = delete;
    MP4Recorder& operator=(const MP4Recorder&) = delete;

    const RecorderSettings& settings() const { return mSettings; }
    // Where the finished file will be. A recording given no output path claims a fresh name in the temporary
    // folder at once (an empty file until the video replaces it, removed if the recording fails).
    const std::filesystem::path& path() const { return mFinalPath; }

    // Main thread: queues one picture (premultiplied native-endian ARGB rows, any size: it is scaled to the
    // video's) shown from `time` seconds of the recording on. A second picture for the same video frame is
    // dropped; a gap repeats the last picture. Waits while the queue is full; false once the recording ended.
    bool CommitFrame(const uint32_t* pixels, int width, int height, int strideBytes, double time);
    bool CommitFrame(const graphics::Surface& picture, double time);
    // Main thread: queues interleaved samples in the recording's rate and channel count that start at `time`
    // seconds. Small jitter is ignored; a real gap is filled with silence and an overlap is cut off.
    bool CommitSamples(std::span<const float> samples, double time);
    // Whether the next CommitFrame would wait for the encoder.
    bool busy() const;

    // Main thread: ends the recording; the workers finish the file and the outcome comes in a later frame.
    // Dropping every reference to a recorder that was not ended abandons it: no outcome, no file.
    void Dispose();
    State state() const { return mState; }
    // Whether the workers have stopped on an error (the callback may not have run yet).
    bool failing() const { return mFailed.load(); }
    const std::string& failureReason() const { return mReason; }

    // Blocks until the workers are done (tools and tests); the outcome still comes through Poll.
    void WaitForCompletion();
    // Main thread: runs the callback once the workers are done; true when it has (now or before).
    bool Poll();
    // Polls every recorder that has not yet reported (the recorder pump does this once a frame). In a window it never
    // waits: a recording that is still finishing is looked at again in the next frame.
    static void PollAll();
    // A host that runs frames as fast as it can (the headless app) asks PollAll to wait for a finishing recording
    // instead, so that a scripted run gets the outcome in the frame after the recording ends, on any machine.
    static void SetWaitForFinishing(bool wait);

private:
    struct Pipeline;
    MP4Recorder(RecorderSettings settings, CreatedFn onCreated, FailedFn onFailed);
    void Fail(std::string reason);
    void ConvertLoop();
    void EncodeLoop();
    void Join();

    RecorderSettings mSettings;
    std::filesystem::path mFinalPath;
    bool mClaimedName = false;  // the recorder made the file at mFinalPath itself
    std::string mClaimError;
    CreatedFn mOnCreated;
    FailedFn mOnFailed;
    std::unique_ptr<Pipeline> mPipeline;
    std::thread mConverter, mEncoder;

    // Main thread.
    State mState = State::Recording;
    int64_t mNextFrame = 0;      // the first video frame number not yet committed
    int64_t mSamplesQueued = 0;  // audio frames committed so far
    FrameConverter mPictures;    // converts the pictures of the video's own size
    std::string mReason;

    // Shared with the workers.
    std::atomic<bool> mFailed{false};
    mutable std::mutex mMutex;
    std::condition_variable mDoneChanged;
    bool mDone = false;
    std::string mWorkerReason;
};

}  // namespace video
