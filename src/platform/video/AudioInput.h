#pragma once
// Feeds one audio source's sound to a recorder, in game time: the source's tap hands over every block the mixer
// renders for it, stamped on the shared clock. While tapped, the source is heard by the recording only.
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

    // Gives the source back to the listener.
    void Dispose();

private:
    engine::Ref<audio::AudioSource> mSource;
};

}  // namespace video
