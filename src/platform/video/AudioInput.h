#pragma once
// Feeds one audio source's sound to a recorder, in game time: the source's tap hands over every block the mixer
// renders for it, which goes through the recording's mix (its gain and the true-peak limiter) and is stamped on the
// shared clock. While tapped, the source is heard by the recording only.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"

namespace video {

class MP4Recorder;
class RecordingClock;

class AudioInput {
public:
    AudioInput(std::shared_ptr<MP4Recorder> recorder, audio::AudioSource* source,
               std::shared_ptr<RecordingClock> clock);
    // Disposes the input.
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // Gives the source back to the listener and hands the recorder the sound the limiter still holds.
    void Dispose();

private:
    struct Feed;
    engine::Ref<audio::AudioSource> mSource;
    std::shared_ptr<Feed> mFeed;
};

}  // namespace video
