#pragma once
// Plays a comic's panel sounds in panel order during playback: the playback controller queues one sound per
// panel, and each "playSFX" event of the page animations plays the next (a queued None is skipped but still
// uses up its event).
#include <vector>

#include "comic/EPanelSound.h"
#include "platform/animation/IAnimationEventReceiver.h"
#include "platform/engine/Behaviour.h"

class AnimationSoundPlayer : public engine::Behaviour, public animation::IAnimationEventReceiver {
public:
    std::vector<EPanelSound> panelSounds;

    void AddSound(EPanelSound panelSound) { panelSounds.push_back(panelSound); }
    void playSFX();
    void Init() {}
    bool OnAnimationEvent(const animation::AnimationEvent& event) override;

    int nextIndex() const { return mIndex; }

private:
    int mIndex = 0;
};
