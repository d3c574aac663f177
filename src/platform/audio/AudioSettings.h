#pragma once
// The audio system's configuration and state: the output format, the mixer that every audio source plays
// on, and the output the mix goes to. The listener asks it once a frame to mix up to the current game time.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"

namespace audio {

enum class AudioSpeakerMode { Mono = 1, Stereo = 2 };

class AudioSettings {
public:
    static constexpr int kDefaultSampleRate = 48000;

    static int outputSampleRate();
    static AudioSpeakerMode speakerMode();
    // Changes the output format (throws std::invalid_argument for a rate outside 8000..192000 Hz); sources
    // keep their settings and what they play.
    static void Reset(int sampleRate, AudioSpeakerMode mode);

    static Mixer& mixer();

    // The output of the mix; nullptr drops it. The window host installs its sound device here.
    static void SetOutput(std::shared_ptr<AudioOutput> output);
    static AudioOutput* output();

    // Mixes every frame due up to `time` seconds and hands the block to the output. Calls for a time
    // already mixed do nothing; a jump of more than a second (a paused host) skips the gap.
    static void MixUntil(double time);
    // Forgets how far the mix has got, so that the next MixUntil starts from its own time.
    static void Rebase();
};

}  // namespace audio
