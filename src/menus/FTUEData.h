#pragma once
// Names of the settings-store keys of first-time guidance and of the rendering counter. A flag is an integer:
// absent reads as -1, set means written as 1, and it counts as set when greater than 0.
#include <array>

class FTUEData {
public:
    static constexpr const char* FIRST_OPEN = "FirstOpened";
    static constexpr const char* HAS_SCANNED = "HasScanned";
    static constexpr const char* HAS_STORY = "HasSelectedStoryStarter";
    static constexpr const char* HAS_SUCCESSFUL_SCANNED = "HasSuccessfulScanned";
    static constexpr const char* HAS_PRECANNED_STORY = "HasPremadeStory";
    static constexpr const char* HAS_EDITED_COMIC = "HasEditedComic";
    static constexpr const char* HAS_EDITED_PANEL = "HasEditedPanel";
    static constexpr const char* HAS_SCROLLED = "HasScrolled";
    static constexpr const char* HAS_ADDED = "HasAdded";
    static constexpr const char* FROM_LAYOUT = "FromLayout";
    static constexpr const char* HAS_SELECTED_MY_COMICS = "HasSelectedMyComics";
    static constexpr const char* HAS_SCROLLED_SOUNDS = "HasScrolledSounds";
    static constexpr const char* RENDER_COUNT = "RenderCount";

    // The keys the tutorial reset deletes: every hint flag except "FirstOpened" (and not the render counter).
    static constexpr std::array<const char*, 11> TUTORIAL_KEYS = {
        HAS_STORY,        HAS_SCANNED,         HAS_SUCCESSFUL_SCANNED, HAS_PRECANNED_STORY,
        HAS_EDITED_COMIC, HAS_EDITED_PANEL,    HAS_SCROLLED,           HAS_ADDED,
        FROM_LAYOUT,      HAS_SCROLLED_SOUNDS, HAS_SELECTED_MY_COMICS};

    // The flag's value, -1 when absent.
    static int Get(const char* key);
    static bool IsSet(const char* key) { return Get(key) > 0; }
    static void Set(const char* key);
    // Deletes TUTORIAL_KEYS.
    static void ResetTutorial();
};
