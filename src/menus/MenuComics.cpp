#include "menus/MenuComics.h"

// The comic manager is not part of this build yet: there is no comic to save or close, and no blank comic to make.
bool MenuComics::SaveAndCloseCurrent() {
    return false;
}

bool MenuComics::CreateBlankComic() {
    return false;
}
