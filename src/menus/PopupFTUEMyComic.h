#pragma once
// The first hint of the my-comics screen.
#include "menus/PopupFTUETouchHint.h"

class PopupFTUEMyComic : public PopupFTUETouchHint {
protected:
    const char* FlagKey() const override { return FTUEData::HAS_SELECTED_MY_COMICS; }
    EScreen NextScreen() const override { return EScreen::Screen_MyStories; }
    // It points at the comics: a tap on one picks it.
    bool IsTarget(const engine::GameObject* aControl) const override {
        return aControl->name.rfind("TOGGLE_Comic", 0) == 0;
    }
};
