#include "platform/audio/AudioSettings.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/World.h"

namespace audio {

namespace {

struct State {
    Mixer mixer{AudioSettings::kDefaultSampleRate, 2};
    std::shared_ptr<AudioOutput> output;
    std::optional<int64_t> mixedFrames;  // the absolute frame number the mix has reached
    std::vector<float> block;
};

// Never destroyed, so that sources torn down late at exit still find their mixer.
State& S() {
    static State& s = *new State;
    static const bool hooked = (engine::World::AddResetHook([] {
                                    // Sources are gone after an engine reset: start again from the defaults.
                                    State& st = S();
                                    st.mixer.RemoveAllChannels();
                                    st.mixer.SetFormat(AudioSettings::kDefaultSampleRate, 2);
                                    st.mixedFrames.reset();
                                }),
                                true);
    (void)hooked;
    return s;
}

}  // namespace

int AudioSettings::outputSampleRate() {
    return S().mixer.sampleRate();
}

AudioSpeakerMode AudioSettings::speakerMode() {
    return S().mixer.channels() == 1 ? AudioSpeakerMode::Mono : AudioSpeakerMode::Stereo;
}

void AudioSettings::Reset(int sampleRate, AudioSpeakerMode mode) {
    S().mixer.SetFormat(sampleRate, static_cast<int>(mode));
    S().mixedFrames.reset();
}

Mixer& AudioSettings::mixer() {
    return S().mixer;
}

void AudioSettings::SetOutput(std::shared_ptr<AudioOutput> output) {
    S().output = std::move(output);
}

AudioOutput* AudioSettings::output() {
    return S().output.get();
}

void AudioSettings::MixUntil(double time) {
    State& s = S();
    const int rate = s.mixer.sampleRate();
    const int64_t target = static_cast<int64_t>(std::llround(time * rate));
    if (!s.mixedFrames || target < *s.mixedFrames) {
        // The first call, or time went back (an engine reset): mix from here on.
        s.mixedFrames = target;
        return;
    }
    // After a long stall, mix only the last moment instead of a backlog.
    if (target - *s.mixedFrames > rate)
        s.mixedFrames = target - rate / 60;
    const int64_t frames = target - *s.mixedFrames;
    if (frames <= 0)
        return;
    s.block.resize(static_cast<size_t>(frames) * static_cast<size_t>(s.mixer.channels()));
    s.mixer.Mix(s.block);
    *s.mixedFrames = target;
    if (s.output)
        s.output->Write(s.block, rate, s.mixer.channels());
}

void AudioSettings::Rebase() {
    S().mixedFrames.reset();
}

}  // namespace audio
