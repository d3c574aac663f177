/*
 * Keeps the queue as a read position and a count, from which the write position follows, all
 * guarded by one mutex. Sizes are cut to whole frames on both sides, so the positions stay on
 * frame boundaries.
 */
#include "platform/audio/SampleRing.h"

#include <algorithm>

namespace audio {

// The start level is capped at the ring's size, since a higher one could never be reached and
// reads would stay silent for ever.
SampleRing::SampleRing(size_t capacityFrames, int channels, size_t startFrames)
    : mRing(std::max<size_t>(capacityFrames, 1) * static_cast<size_t>(std::max(channels, 1)), 0.0f),
      mChannels(static_cast<size_t>(std::max(channels, 1))),
      mStartSamples(std::min(startFrames * mChannels, mRing.size())) {}

void SampleRing::Write(std::span<const float> samples) {
    std::lock_guard lock(mMutex);
    const size_t cap = mRing.size();
    samples = samples.first(samples.size() - samples.size() % mChannels);
    if (samples.size() > cap)
        samples = samples.subspan(samples.size() - cap);
    if (mCount + samples.size() > cap) {
        // With 8 slots, 6 queued and 4 arriving, `drop` is 2.
        const size_t drop = mCount + samples.size() - cap;  // whole frames: every size here is
        mRead = (mRead + drop) % cap;                       // a multiple of the channel count
        mCount -= drop;
    }
    size_t write = (mRead + mCount) % cap;
    for (float s : samples) {
        mRing[write] = s;
        write = write + 1 == cap ? 0 : write + 1;
    }
    mCount += samples.size();
}

size_t SampleRing::Read(std::span<float> out) {
    std::lock_guard lock(mMutex);
    const size_t cap = mRing.size();
    if (!mStarted && mCount >= mStartSamples)
        mStarted = true;
    const size_t want = out.size() - out.size() % mChannels;
    // A short read still hands over what is left; the wait for the start level begins with the
    // next call.
    const size_t n = mStarted ? std::min(want, mCount) : 0;
    if (n < want)
        mStarted = false;  // ran dry: wait for the queue to fill again
    for (size_t i = 0; i < n; ++i) {
        out[i] = mRing[mRead];
        mRead = mRead + 1 == cap ? 0 : mRead + 1;
    }
    mCount -= n;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
    return n;
}

size_t SampleRing::queuedFrames() const {
    std::lock_guard lock(mMutex);
    return mCount / mChannels;
}

}  // namespace audio
