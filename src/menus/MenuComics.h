#pragma once
// The menu's calls into the comic manager, in one place: closing (and, when asked for, saving) the comic that
// was being edited, and starting a blank comic.
class MenuComics {
public:
    // Saves the current comic when its auto-save was requested (true then), and closes it in any case.
    static bool SaveAndCloseCurrent();
    // Makes a blank comic the current one; false when there is no comic manager.
    static bool CreateBlankComic();
};
