#pragma once
// The panel sounds of a recorded playback: the playback controller queues one sound per panel in panel order,
// and each time the playback reaches a panel's moment the next one is mixed into the music channel, which is the
// channel the video recorder hears. A queued None is skipped but still uses up its moment.
#include <vector>

#include "comic/EPanelSound.h"
#include "platform/engine/Behaviour.h"

class RenderSoundPlayer : public engine::Behaviour {
public:
    std::vector<EPanelSound> panelSounds;

    void AddSound(EPanelSound panelSound) { panelSounds.push_back(panelSound); }
    // Plays the next queued sound as a one-shot on the music channel; nothing once the queue is used up.
    void playSFX();

    int nextIndex() const { return _index; }

private:
    int _index = 0;
};
