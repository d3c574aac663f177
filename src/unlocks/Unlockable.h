#pragma once
// One collectable unit: a toy with its printed marker, the content it opens once unlocked, and its release date.
// Picture fields hold resource paths; the screens that show them load them.
#include <string>
#include <vector>

#include "comic/EPanelSound.h"
#include "comic/EPremadeStory.h"
#include "comic/EStickerList.h"
#include "unlocks/EEpochTime.h"

struct Unlockable {
    std::string name;                       // toy identifier, as reported to analytics
    std::string toyName = "Quillmoor Toy";  // display name of the toy
    int emblemIndex = -1;                   // marker id (AprilTag tag36h11); -1 = no marker
    bool unlocked = false;                  // content is open; the only persisted field
    bool scanned = false;                   // unlocked by a scan during this run
    bool available = true;                  // released; recomputed at start-up for units with a marker
    EStickerList sticker = EStickerList::Sparkle;
    EStickerList sticker2 = EStickerList::Not_Set;
    std::vector<EPanelSound> sound;  // the unit's panel sounds (three for every toy)
    EPremadeStory storyIndex = EPremadeStory::WelcomeToQuillmoor;
    EEpochTime unlockEpochTime = EEpochTime::January_1_1970;
    std::string UI_StoryStarter;   // story preview resource name under "Story/"; blank = no story starter
    std::string UI_BlockIcon;      // toy icon
    std::string UI_Sticker;        // sticker picture of the reward popup
    std::string UI_Sticker2;       // picture shown instead of a story preview when there is no story starter
    std::string UI_ToyUnlockable;  // toy picture of the gallery; blank = not listed there
    std::string dateText;          // the release date in words, for people reading the data

    bool HasStoryStarter() const { return UI_StoryStarter.find_first_not_of(" \t") != std::string::npos; }
};
