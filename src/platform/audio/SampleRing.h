#pragma once
// A fixed-size queue of interleaved samples between the game thread, which writes the mix once a frame, and a
// device thread, which reads it. When full, the oldest frames make room; when empty, reads are padded with
// silence. After starting and after running dry, reading waits (gives silence) until `startFrames` are queued,
// so that the uneven rhythm of game frames does not become a crackle. Frames are never split.
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

namespace audio {

class SampleRing {
public:
    SampleRing(size_t capacityFrames, int channels, size_t startFrames = 0);

    // Appends the samples, dropping the oldest queued frames (or the first written ones) that do not fit.
    void Write(std::span<const float> samples);
    // Fills `out` with the oldest queued samples and silence after them; returns the number of real samples.
    size_t Read(std::span<float> out);
    size_t queuedFrames() const;
    size_t capacityFrames() const { return mRing.size() / mChannels; }

private:
    mutable std::mutex mMutex;
    std::vector<float> mRing;
    size_t mChannels;
    size_t mStartSamples;
    bool mStarted = false;
    size_t mRead = 0;
    size_t mCount = 0;  // samples queued
};

}  // namespace audio
