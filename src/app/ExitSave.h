#pragma once
// When the app ends without the child leaving the editor (the window closed, SIGTERM, a scripted quit), a comic
// that holds at least one photo is saved first, as answering "yes" to the save question would; a comic without
// photos is let go. Returns true when a comic was saved.
bool SaveOpenComicOnExit();
