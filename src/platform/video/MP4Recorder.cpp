#include "platform/video/MP4Recorder.h"

#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/World.h"
#include "platform/graphics/Surface.h"
#include "platform/video/BoundedQueue.h"
#include "platform/video/FrameConverter.h"
#include "platform/video/Mp4Writer.h"
#include "platform/video/RecorderPump.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace video {

namespace {

// Pictures waiting for conversion, and converted ones waiting for the encoder. Two of each keep both workers
// busy while the main thread draws; sound blocks travel in the same queues so the order is kept.
constexpr size_t kQueuedItems = 4;

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using PicturePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// One captured picture or block of sound, as the main thread queues it.
struct Capture {
    std::unique_ptr<uint32_t[]> pixels;
    PicturePtr picture;  // a picture already converted, instead of pixels
    int width = 0, height = 0;
    int64_t frame = -1;  // video frame number; -1 for sound
    std::vector<float> samples;
};

// One converted picture, as the encoder takes it.
struct Encodable {
    PicturePtr picture;
    int64_t frame = -1;
};

// Recorders that have not yet reported, kept alive until they have.
std::vector<std::shared_ptr<MP4Recorder>>& Pending() {
    static std::vector<std::shared_ptr<MP4Recorder>> list;
    // The comma expression registers the hook once, on the first call. Clearing the list drops its
    // references, so a recorder held nowhere else is destroyed without a callback.
    static const bool hooked = (engine::World::AddResetHook([] { Pending().clear(); }), true);
    (void)hooked;
    return list;
}

bool& WaitForFinishing() {
    static bool wait = false;
    return wait;
}

// Claims a fresh name in the temporary folder for a recording that was given none: the empty file is created
// exclusively, so no other recording, and nothing planted there, can hold the name. Empty with the reason in
// `error` when it cannot.
std::filesystem::path ClaimTemporaryName(std::string& error) {
    std::error_code ec;
    auto folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    std::string name = (folder / "quillmoor-video-XXXXXX.mp4").string();
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        error = "no file can be made in " + folder.string() + ": " + std::strerror(errno);
        return {};
    }
    ::close(fd);
    return name;
}

}  // namespace

struct MP4Recorder::Pipeline {
    BoundedQueue<Capture> captures{kQueuedItems};
    BoundedQueue<Encodable> encodables{kQueuedItems};
    // Sound is encoded beside the pictures, so neither encoder waits for the other.
    BoundedQueue<std::vector<float>> sounds{kQueuedItems * 4};

    void AbortAll() {
        captures.Abort();
        encodables.Abort();
        sounds.Abort();
    }

    // Picture memory goes round instead of being allocated for every frame.
    std::mutex poolMutex;
    std::vector<std::pair<size_t, std::unique_ptr<uint32_t[]>>> freePixels;
    std::vector<PicturePtr> freePictures;

    // Buffers are matched by exact pixel count, so one from a 640 x 360 picture also serves 360 x
    // 640. A new buffer is not zeroed, because CommitFrame overwrites all of it.
    std::unique_ptr<uint32_t[]> TakePixels(size_t count) {
        std::lock_guard lock(poolMutex);
        for (auto it = freePixels.begin(); it != freePixels.end(); ++it) {
            if (it->first == count) {
                auto pixels = std::move(it->second);
                freePixels.erase(it);
                return pixels;
            }
        }
        return std::unique_ptr<uint32_t[]>(new uint32_t[count]);
    }
    void GivePixels(size_t count, std::unique_ptr<uint32_t[]> pixels) {
        std::lock_guard lock(poolMutex);
        freePixels.emplace_back(count, std::move(pixels));
    }
    PicturePtr TakePicture(const RecorderSettings& s) {
        {
            std::lock_guard lock(poolMutex);
            if (!freePictures.empty()) {
                PicturePtr p = std::move(freePictures.back());
                freePictures.pop_back();
                // The encoder may still hold a reference; then this makes a fresh copy to write into.
                if (av_frame_make_writable(p.get()) >= 0)
                    return p;
            }
        }
        // Reached when the pool is empty or the pooled picture could not be made writable. The
        // result may be null, which ConvertLoop checks.
        return PicturePtr(Mp4Writer::NewPicture(s));
    }
    void GivePicture(PicturePtr p) {
        if (!p)
            return;
        std::lock_guard lock(poolMutex);
        freePictures.push_back(std::move(p));
    }
};

std::shared_ptr<MP4Recorder> MP4Recorder::Start(RecorderSettings settings, CreatedFn onCreated, FailedFn onFailed) {
    std::shared_ptr<MP4Recorder> recorder(
        new MP4Recorder(std::move(settings), std::move(onCreated), std::move(onFailed)));
    // The threads get a plain pointer. A shared one would keep the recorder alive while they run,
    // so dropping the outside references could not abandon it, and the use count in PollAll would
    // be wrong.
    recorder->mConverter = std::thread([r = recorder.get()] { r->ConvertLoop(); });
    recorder->mEncoder = std::thread([r = recorder.get()] { r->EncodeLoop(); });
    Pending().push_back(recorder);
    RecorderPump::Ensure();
    return recorder;
}

MP4Recorder::MP4Recorder(RecorderSettings settings, CreatedFn onCreated, FailedFn onFailed)
    : mSettings(std::move(settings)),
      mOnCreated(std::move(onCreated)),
      mOnFailed(std::move(onFailed)),
      mPipeline(std::make_unique<Pipeline>()) {
    if (!mSettings.outputPath.empty()) {
        mFinalPath = mSettings.outputPath;
    } else {
        mFinalPath = ClaimTemporaryName(mClaimError);
        mClaimedName = !mFinalPath.empty();
    }
}

MP4Recorder::~MP4Recorder() {
    // An unfinished recording is abandoned: the workers stop and delete the partial file.
    Fail("the recording was abandoned");
    // The workers reach this object through a plain pointer, so they must end before its members
    // go. Fail has to come first, or a worker waiting on a queue would keep this from returning.
    Join();
}

void MP4Recorder::Join() {
    if (mConverter.joinable())
        mConverter.join();
    if (mEncoder.joinable())
        mEncoder.join();
}

bool MP4Recorder::CommitFrame(const uint32_t* pixels, int width, int height, int strideBytes, double time) {
    if (mState != State::Recording || mFailed || !pixels || width <= 0 || height <= 0)
        return false;
    const int64_t frame = std::llround(time * mSettings.frameRate);
    if (frame < mNextFrame)
        return true;
    Capture c;
    c.width = width;
    c.height = height;
    c.frame = frame;
    if (width == mSettings.evenWidth() && height == mSettings.evenHeight()) {
        // A picture of the video's size is converted here at once, which costs no more than copying it would.
        c.picture = mPipeline->TakePicture(mSettings);
        if (!c.picture || !mPictures.Convert(pixels, width, height, strideBytes, c.picture.get())) {
            Fail("no picture of " + std::to_string(width) + " x " + std::to_string(height) + " could be made");
            return false;
        }
    } else {
        c.pixels = mPipeline->TakePixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            std::memcpy(c.pixels.get() + size_t(y) * size_t(width),
                        reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(strideBytes), size_t(width) * 4);
        }
    }
    mNextFrame = frame + 1;
    return mPipeline->captures.Push(std::move(c));
}

bool MP4Recorder::CommitFrame(const graphics::Surface& picture, double time) {
    if (!picture)
        return false;
    picture.Flush();
    return CommitFrame(picture.data(), picture.width(), picture.height(), picture.stride(), time);
}

bool MP4Recorder::CommitSamples(std::span<const float> samples, double time) {
    const int channels = mSettings.channels;
    if (mState != State::Recording || mFailed || channels <= 0)
        return false;
    const int64_t start = std::llround(time * mSettings.sampleRate);
    // Measured against everything queued so far, so offsets too small to correct still count next
    // time and are corrected once they exceed a fiftieth of a second. With 48000 stereo frames
    // queued at 48000 Hz, a block at 1.1 s starts at 52800 and gets 4800 frames of silence in
    // front. A block at 0.95 s starts at 45600 and loses its first 2400 frames, which are 4800
    // values.
    const int64_t gap = start - mSamplesQueued;
    const int64_t tolerance = mSettings.sampleRate / 50;
    Capture c;
    if (gap > tolerance) {
        c.samples.assign(size_t(gap) * size_t(channels), 0.0f);
    } else if (gap < -tolerance) {
        const size_t cut = std::min(samples.size(), size_t(-gap) * size_t(channels));
        samples = samples.subspan(cut);
    }
    c.samples.insert(c.samples.end(), samples.begin(), samples.end());
    // A block that lies wholly before the queued end is cut to nothing, which counts as success.
    if (c.samples.empty())
        return true;
    mSamplesQueued += int64_t(c.samples.size() / size_t(channels));
    return mPipeline->captures.Push(std::move(c));
}

bool MP4Recorder::busy() const {
    return mPipeline->captures.full();
}

void MP4Recorder::Dispose() {
    if (mState != State::Recording)
        return;
    mState = State::Finishing;
    mPipeline->captures.Close();
}

// Call Dispose first unless the recording has failed: EncodeLoop sets mDone only after its input
// ends, so this would otherwise keep waiting.
void MP4Recorder::WaitForCompletion() {
    std::unique_lock lock(mMutex);
    mDoneChanged.wait(lock, [&] { return mDone; });
}

bool MP4Recorder::Poll() {
    if (mState == State::Completed || mState == State::Failed)
        return true;
    {
        std::lock_guard lock(mMutex);
        if (!mDone)
            return false;
    }
    // The lock is released before the join, since a worker may still need mMutex in Fail. After it
    // the workers no longer change mFailed or mWorkerReason, so both are read without the lock.
    Join();
    if (mFailed) {
        // The state is set before the callback, so a callback that calls Poll gets true at once
        // and is not run a second time.
        mState = State::Failed;
        mReason = mWorkerReason;
        engine::Debug::LogWarning("The video recording failed: " + mReason);
        if (mOnFailed)
            mOnFailed(mReason);
    } else {
        mState = State::Completed;
        if (mOnCreated)
            mOnCreated(mFinalPath.string());
    }
    return true;
}

void MP4Recorder::SetWaitForFinishing(bool wait) {
    WaitForFinishing() = wait;
}

void MP4Recorder::PollAll() {
    auto& pending = Pending();
    for (size_t i = 0; i < pending.size();) {
        // Keeps the recorder alive while its callback runs, even if the callback starts another recording.
        std::shared_ptr<MP4Recorder> r = pending[i];
        if (r->mState == State::Finishing && WaitForFinishing())
            r->WaitForCompletion();
        // Nobody but this list holds a recording that was never ended: it is abandoned, and its file goes too.
        const bool abandoned = r->mState == State::Recording && r.use_count() == 2;
        if (abandoned || r->Poll()) {
            auto it = std::find(pending.begin(), pending.end(), r);
            if (it != pending.end())
                pending.erase(it);
        } else {
            ++i;
        }
    }
}

// Keeps the first reason only: once the queues are aborted other workers stop too, and what they
// report must not replace the cause. EncodeLoop relies on this when it calls finish(false) with an
// empty error.
void MP4Recorder::Fail(std::string reason) {
    {
        std::lock_guard lock(mMutex);
        if (mFailed)
            return;
        mWorkerReason = std::move(reason);
        mFailed = true;
    }
    mPipeline->AbortAll();
}

void MP4Recorder::ConvertLoop() {
    pthread_setname_np(pthread_self(), "qcm-convert");
    FrameConverter converter;
    while (std::optional<Capture> c = mPipeline->captures.Pop()) {
        if (c->frame < 0) {
            if (!mPipeline->sounds.Push(std::move(c->samples)))
                return;
            continue;
        }
        Encodable e;
        e.frame = c->frame;
        if (c->picture) {
            e.picture = std::move(c->picture);
            if (!mPipeline->encodables.Push(std::move(e)))
                return;
            continue;
        }
        e.picture = mPipeline->TakePicture(mSettings);
        const bool converted =
            e.picture && converter.Convert(c->pixels.get(), c->width, c->height, c->width * 4, e.picture.get());
        mPipeline->GivePixels(size_t(c->width) * size_t(c->height), std::move(c->pixels));
        if (!converted) {
            Fail("a picture of " + std::to_string(c->width) + " x " + std::to_string(c->height) +
                 " could not be converted for the encoder");
            return;
        }
        if (!mPipeline->encodables.Push(std::move(e)))
            return;
    }
    mPipeline->encodables.Close();
    mPipeline->sounds.Close();
}

void MP4Recorder::EncodeLoop() {
    pthread_setname_np(pthread_self(), "qcm-encode");
    std::string error;
    // The video is written to a fresh temporary file beside the finished one and put in place only when complete.
    engine::Files::TemporaryFile part;
    auto finish = [&](bool ok) {
        if (!ok)
            Fail(error);
        if (!mFailed && !engine::Files::Commit(part, error))
            Fail("the finished video could not be put in place (" + error + ")");
        if (mFailed) {
            engine::Files::Discard(part);
            if (mClaimedName)
                ::unlink(mFinalPath.c_str());
        }
        std::lock_guard lock(mMutex);
        mDone = true;
        mDoneChanged.notify_all();
    };
    if (mFinalPath.empty()) {
        error = mClaimError;
        return finish(false);
    }
    part = engine::Files::CreateTemporary(mFinalPath, error);
    if (!part)
        return finish(false);
    Mp4Writer writer;
    if (!writer.Open(mSettings, part.path, error))
        return finish(false);
    std::thread sound([&] {
        pthread_setname_np(pthread_self(), "qcm-sound");
        std::string soundError;
        while (std::optional<std::vector<float>> samples = mPipeline->sounds.Pop()) {
            if (!writer.WriteAudio(*samples, soundError))
                return Fail(soundError);
        }
    });
    auto stop = [&](bool ok) {
        if (!ok)
            Fail(error);
        if (sound.joinable())
            sound.join();
        finish(ok);
    };
    PicturePtr last;
    while (std::optional<Encodable> e = mPipeline->encodables.Pop()) {
        // A gap before this picture shows the previous one longer (or this one from the start).
        AVFrame* fill = last ? last.get() : e->picture.get();
        for (int64_t f = writer.videoFrames(); f < e->frame; ++f) {
            fill->pts = f;
            if (!writer.WriteVideo(fill, error))
                return stop(false);
        }
        e->picture->pts = e->frame;
        if (!writer.WriteVideo(e->picture.get(), error))
            return stop(false);
        mPipeline->GivePicture(std::move(last));
        last = std::move(e->picture);
    }
    sound.join();
    if (mFailed)
        return finish(false);
    // The sound track lasts as long as the pictures, so players agree on the length.
    if (mSettings.channels > 0) {
        const int64_t wanted = writer.videoFrames() * mSettings.sampleRate / mSettings.frameRate;
        if (wanted > writer.audioFrames()) {
            std::vector<float> silence(size_t(wanted - writer.audioFrames()) * size_t(mSettings.channels), 0.0f);
            if (!writer.WriteAudio(silence, error))
                return stop(false);
        }
    }
    if (writer.videoFrames() == 0) {
        error = "no picture was recorded";
        return stop(false);
    }
    finish(writer.Finish(error));
}

}  // namespace video
