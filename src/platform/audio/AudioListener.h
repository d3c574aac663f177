#pragma once
// The ears of the scene: once a frame (after every Update) it has the mixer render all sources up to the
// current game time and sends the mix to the audio output. Without an enabled listener no time passes for
// sounds. With captureFramerate set, every frame mixes exactly 1/captureFramerate seconds.
#include "platform/engine/Behaviour.h"

namespace audio {

class AudioListener : public engine::Behaviour {
public:
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace audio
