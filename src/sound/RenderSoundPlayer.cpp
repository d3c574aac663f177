/*
 * Keeps an index that only grows, so sounds queued later are still reached in order.
 */
#include "sound/RenderSoundPlayer.h"

#include "sound/SoundManager.h"

void RenderSoundPlayer::playSFX() {
    if (_index >= static_cast<int>(panelSounds.size()))
        return;
    const EPanelSound sound = panelSounds[static_cast<size_t>(_index)];
    if (sound != EPanelSound::None)
        SoundManager::Instance()->RenderSound(sound);
    ++_index;
}
