#pragma once
// The first hint of the my-comics screen.
#include "menus/PopupFTUETouchHint.h"

class PopupFTUEMyComic : public PopupFTUETouchHint {
protected:
    const char* FlagKey() const override { return FTUEData::HAS_SELECTED_MY_COMICS; }
    EScreen NextScreen() const override { return EScreen::Screen_MyStories; }
};
