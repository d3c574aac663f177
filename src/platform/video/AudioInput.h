#pragma once
// Feeds audio sources' sound to a recorder, in game time: each source's tap hands over every block the mixer renders
// for it, the blocks of one mix go together through the recording's mix (the stems added, then the true-peak
// limiter) and are stamped on the shared clock. While tapped, the sources are heard by the recording only.
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"

namespace video {

class MP4Recorder;
class RecordingClock;

class AudioInput {
public:
    AudioInput(std::shared_ptr<MP4Recorder> recorder, audio::AudioSource* source,
               std::shared_ptr<RecordingClock> clock);
    // One stem per source, in this order (sources that are null are left out).
    AudioInput(std::shared_ptr<MP4Recorder> recorder, const std::vector<audio::AudioSource*>& sources,
               std::shared_ptr<RecordingClock> clock);
    // Disposes the input.
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // Gives the sources back to the listener and hands the recorder the sound the limiter still holds.
    void Dispose();

private:
    struct Feed;
    std::vector<engine::Ref<audio::AudioSource>> mSources;
    std::shared_ptr<Feed> mFeed;
};

}  // namespace video
