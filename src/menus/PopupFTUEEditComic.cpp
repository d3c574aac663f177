/*
 * Passes the edit-comic screen to the callback, provided both exist.
 */
#include "menus/PopupFTUEEditComic.h"

void PopupFTUEEditComic::OnDismissed(BaseScreen* aNext) {
    if (aNext && editComicComplete)
        editComicComplete(aNext);
}
