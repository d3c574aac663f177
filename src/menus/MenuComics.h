#pragma once
// The menu's calls into the comic manager, in one place: closing (and, when asked for, saving) the comic that
// was being edited, starting a blank comic, and offering back a comic kept for recovery.
class MenuComics {
public:
    // What became of the comic that was open.
    enum class Closing {
        Closed,      // no save was asked for (or no comic was open): it is let go
        Saved,       // its file holds it now: it is closed
        SaveFailed,  // its file could not be written: it stays open and in memory, with its save still asked for
    };

    // Saves the current comic when its auto-save was requested, and closes it unless that save failed.
    static Closing SaveAndCloseCurrent();
    // Makes a blank comic the current one; false when there is no comic manager.
    static bool CreateBlankComic();
    // Whether a comic kept for recovery (by a run that ended while it was being edited) is to be offered back:
    // once a run, while no comic is open.
    static bool OfferRecoveredComic();
};
