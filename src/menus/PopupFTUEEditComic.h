#pragma once
// The first hint of the edit-comic screen: dismissed, it hands control back to that screen.
#include <functional>

#include "menus/PopupFTUETouchHint.h"

class PopupFTUEEditComic : public PopupFTUETouchHint {
public:
    // Told when the hint is dismissed while the edit-comic screen is shown (that screen's OnPopupComplete); the
    // edit-comic screen sets it.
    static inline std::function<void(BaseScreen* aEditComic)> editComicComplete;

protected:
    const char* FlagKey() const override { return FTUEData::HAS_EDITED_COMIC; }
    EScreen NextScreen() const override { return EScreen::Screen_EditComic; }
    void OnDismissed(BaseScreen* aNext) override;
    // It points at the panels: a tap on one opens its camera.
    bool IsTarget(const engine::GameObject* aControl) const override {
        return aControl->name.rfind("BTN_Panel", 0) == 0;
    }
};
