#pragma once
// Where the listener's mix goes: a sound device on the window host. Without one (the headless host) the mix
// is dropped.
#include <span>

namespace audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Takes the next block of the mix: interleaved frames at the given rate and channel count.
    virtual void Write(std::span<const float> samples, int sampleRate, int channels) = 0;
};

}  // namespace audio
