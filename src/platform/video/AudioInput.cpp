#include "platform/video/AudioInput.h"

#include <string>
#include <vector>

#include "platform/audio/RecordingMix.h"
#include "platform/engine/Debug.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/RecordingClock.h"

namespace video {

// What the tap and the input share: the mix, and where the sound it has let out ends on the clock.
struct AudioInput::Feed {
    std::weak_ptr<MP4Recorder> recorder;
    audio::RecordingMix mix;
    double heardUntil = 0;  // the clock time up to which the mix has been given sound
    bool warned = false;
    std::vector<float> out;

    Feed(const std::shared_ptr<MP4Recorder>& r) : recorder(r), mix(r->settings().sampleRate, r->settings().channels) {}

    // Hands what the mix let out to the recorder; it ends `held` frames before `heardUntil`.
    void Commit(MP4Recorder& r, int held) {
        if (out.empty())
            return;
        const double frames = double(out.size() / size_t(mix.channels()) + size_t(held));
        r.CommitSamples(out, heardUntil - frames / mix.sampleRate());
        out.clear();
    }
};

AudioInput::AudioInput(std::shared_ptr<MP4Recorder> recorder, audio::AudioSource* source,
                       std::shared_ptr<RecordingClock> clock)
    : mSource(source) {
    if (!source || !recorder || recorder->settings().channels <= 0)
        return;
    mFeed = std::make_shared<Feed>(recorder);
    source->SetTap([feed = mFeed, clock](std::span<const float> samples, int rate, int channels) {
        auto r = feed->recorder.lock();
        if (!r || samples.empty())
            return;
        if (rate != feed->mix.sampleRate() || channels != feed->mix.channels()) {
            if (!feed->warned)
                engine::Debug::LogWarning("The recorded sound is " + std::to_string(rate) + " Hz, " +
                                          std::to_string(channels) + " channels, not the recording's format");
            feed->warned = true;
            return;
        }
        // The block ends now: the mixer has just rendered up to the current game time.
        feed->heardUntil = clock->time();
        const std::span<const float> stems[] = {samples};
        feed->mix.Process(stems, feed->out);
        feed->Commit(*r, feed->mix.latency());
    });
}

AudioInput::~AudioInput() {
    Dispose();
}

void AudioInput::Dispose() {
    if (audio::AudioSource* source = mSource)
        source->ClearTap();
    mSource = nullptr;
    if (!mFeed)
        return;
    if (auto r = mFeed->recorder.lock()) {
        mFeed->mix.Flush(mFeed->out);
        mFeed->Commit(*r, 0);
    }
    mFeed.reset();
}

}  // namespace video
