/*
 * Connects an audio source's tap to a recorder and stamps each block with its start time on the
 * clock. The tap lives from construction until Dispose, which the destructor also calls.
 */
#include "platform/video/AudioInput.h"

#include "platform/engine/Debug.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/RecordingClock.h"

namespace video {

AudioInput::AudioInput(std::shared_ptr<MP4Recorder> recorder, audio::AudioSource* source,
                       std::shared_ptr<RecordingClock> clock)
    : mSource(source) {
    if (!source || !recorder)
        return;
    // The tap holds the recorder weakly, so a source still tapped does not keep it alive; once it
    // is gone, blocks are dropped.
    std::weak_ptr<MP4Recorder> weak = recorder;
    bool warned = false;
    source->SetTap([weak, clock, warned](std::span<const float> samples, int rate, int channels) mutable {
        auto r = weak.lock();
        if (!r || samples.empty())
            return;
        if (rate != r->settings().sampleRate || channels != r->settings().channels) {
            if (!warned)
                engine::Debug::LogWarning("The recorded sound is " + std::to_string(rate) + " Hz, " +
                                          std::to_string(channels) + " channels, not the recording's format");
            warned = true;
            // Mismatched blocks are dropped, not converted; the warning comes once per tap.
            return;
        }
        // The block ends now: the mixer has just rendered up to the current game time.
        const double start = clock->time() - double(samples.size() / size_t(channels)) / rate;
        r->CommitSamples(samples, start);
    });
}

AudioInput::~AudioInput() {
    Dispose();
}

void AudioInput::Dispose() {
    if (audio::AudioSource* source = mSource)
        source->ClearTap();
    mSource = nullptr;
}

}  // namespace video
