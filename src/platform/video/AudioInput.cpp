#include "platform/video/AudioInput.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/RecordingMix.h"
#include "platform/engine/Debug.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/RecordingClock.h"

namespace video {

// What the taps and the input share: the mix, the stems' blocks of the mix under way, and where the sound it has let
// out ends on the clock.
struct AudioInput::Feed {
    std::weak_ptr<MP4Recorder> recorder;
    audio::RecordingMix mix;
    std::vector<std::vector<float>> blocks;  // each stem's block of the mix under way
    std::vector<bool> given;                 // which stems have given theirs
    double heardUntil = 0;                   // the clock time up to which the mix has been given sound
    bool warned = false;
    std::vector<float> out;

    Feed(const std::shared_ptr<MP4Recorder>& r, size_t stems)
        : recorder(r),
          mix(r->settings().sampleRate, r->settings().channels, stems),
          blocks(stems),
          given(stems, false) {}

    // Takes stem `i`'s block; once every stem has given one (or one gives a second), the blocks are mixed.
    void Take(size_t i, std::span<const float> samples, double now) {
        if (given[i])
            Mix();
        blocks[i].assign(samples.begin(), samples.end());
        given[i] = true;
        heardUntil = now;
        if (std::find(given.begin(), given.end(), false) == given.end())
            Mix();
    }

    // Mixes the blocks given (a stem that gave none is silent) and hands the recorder what the mix let out.
    void Mix() {
        size_t length = 0;
        for (size_t i = 0; i < blocks.size(); ++i)
            length = std::max(length, given[i] ? blocks[i].size() : 0);
        if (length == 0)
            return;
        std::vector<std::span<const float>> stems;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (!given[i])
                blocks[i].assign(length, 0.0f);
            stems.emplace_back(blocks[i]);
            given[i] = false;
        }
        mix.Process(stems, out);
        if (auto r = recorder.lock())
            Commit(*r, mix.latency());
    }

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
    : AudioInput(std::move(recorder), std::vector<audio::AudioSource*>{source}, std::move(clock)) {}

AudioInput::AudioInput(std::shared_ptr<MP4Recorder> recorder, const std::vector<audio::AudioSource*>& sources,
                       std::shared_ptr<RecordingClock> clock) {
    for (audio::AudioSource* source : sources) {
        if (source)
            mSources.emplace_back(source);
    }
    if (mSources.empty() || !recorder || recorder->settings().channels <= 0)
        return;
    mFeed = std::make_shared<Feed>(recorder, mSources.size());
    for (size_t i = 0; i < mSources.size(); ++i) {
        mSources[i]->SetTap([feed = mFeed, clock, i](std::span<const float> samples, int rate, int channels) {
            if (feed->recorder.expired() || samples.empty())
                return;
            if (rate != feed->mix.sampleRate() || channels != feed->mix.channels()) {
                if (!feed->warned)
                    engine::Debug::LogWarning("The recorded sound is " + std::to_string(rate) + " Hz, " +
                                              std::to_string(channels) + " channels, not the recording's format");
                feed->warned = true;
                return;
            }
            // The block ends now: the mixer has just rendered up to the current game time.
            feed->Take(i, samples, clock->time());
        });
    }
}

AudioInput::~AudioInput() {
    Dispose();
}

void AudioInput::Dispose() {
    for (auto& source : mSources) {
        if (source)
            source->ClearTap();
    }
    mSources.clear();
    if (!mFeed)
        return;
    if (auto r = mFeed->recorder.lock()) {
        mFeed->Mix();
        mFeed->mix.Flush(mFeed->out);
        mFeed->Commit(*r, 0);
    }
    mFeed.reset();
}

}  // namespace video
