#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSettings.h"
#include "platform/engine/World.h"

namespace audio {

namespace {
// Unscaled game time: a paused time scale does not stop the music, and recording frames stay exact.
double Now() {
    return engine::World::Get().clock().unscaledTime;
}
}  // namespace

void AudioListener::OnEnable() {
    AudioSettings::MixUntil(Now());
}

void AudioListener::LateUpdate() {
    AudioSettings::MixUntil(Now());
}

}  // namespace audio
