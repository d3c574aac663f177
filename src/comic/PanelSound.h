#pragma once
// A panel sound of the sound catalogue.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "unlocks/EUnlocks.h"

struct PanelSound {
    std::string name = "Sound Blank";                   // name reported to analytics
    std::string displayName = "CONTENT/SOUND/00_Name";  // localisation term of the button label
    engine::Ref<audio::AudioClip> clip;                 // the clip when one is set; else `clipString` is loaded
    std::string clipString;                             // resource path of the clip ("sounds/Pop")
    EUnlocks unlock = static_cast<EUnlocks>(0);         // the unit that opens the sound; 0 = never offered

    // The clip to play: `clip` when set, else the resource at `clipString` (nullptr when there is none).
    audio::AudioClip* GetClip() const {
        if (audio::AudioClip* c = clip.get())
            return c;
        if (clipString.empty())
            return nullptr;
        return engine::Resources::Load<audio::AudioClip>(clipString);
    }
    // Whether the sound drawer may list the sound at all (before the unit's state is considered).
    bool IsOffered() const { return static_cast<int>(unlock) != 0; }
};
