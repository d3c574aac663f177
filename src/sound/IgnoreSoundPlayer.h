#pragma once
// Receives the playback's "playSFX" events when panel sounds are off, so that the events always find a receiver.
#include "platform/animation/IAnimationEventReceiver.h"
#include "platform/engine/Behaviour.h"

class IgnoreSoundPlayer : public engine::Behaviour, public animation::IAnimationEventReceiver {
public:
    void playSFX() {}
    bool OnAnimationEvent(const animation::AnimationEvent& event) override { return event.functionName == "playSFX"; }
};
