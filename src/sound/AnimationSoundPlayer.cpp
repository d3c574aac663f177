/*
 * Steps through the queue with an index that never goes back. Once it reaches the queue's size,
 * further playSFX events still count as handled but play nothing.
 */
#include "sound/AnimationSoundPlayer.h"

#include "sound/SoundManager.h"

void AnimationSoundPlayer::playSFX() {
    if (mIndex >= static_cast<int>(panelSounds.size()))
        return;
    const EPanelSound sound = panelSounds[static_cast<size_t>(mIndex)];
    if (sound != EPanelSound::None)
        SoundManager::Instance()->PlaySound(sound);
    ++mIndex;
}

bool AnimationSoundPlayer::OnAnimationEvent(const animation::AnimationEvent& event) {
    if (event.functionName != "playSFX")
        return false;
    playSFX();
    return true;
}
