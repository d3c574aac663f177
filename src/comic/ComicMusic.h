#pragma once
// A music track of the music catalogue.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Resources.h"

struct ComicMusic {
    std::string soundFile;              // resource path of the clip ("music/Adventure"); empty = silence
    std::string name = "Default Name";  // designer's name of the track
    std::string localizationName = "CONTENT/MUSIC/00_Name";  // localisation term of the track's button label

    // The track's clip, loaded (and cached) by resource path; nullptr when the track is silent.
    audio::AudioClip* GetClip() const {
        return soundFile.empty() ? nullptr : engine::Resources::Load<audio::AudioClip>(soundFile);
    }
};
