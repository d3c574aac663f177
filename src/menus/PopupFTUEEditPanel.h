#pragma once
// The first hint of the edit-panel popup.
#include "menus/PopupFTUETouchHint.h"

class PopupFTUEEditPanel : public PopupFTUETouchHint {
protected:
    const char* FlagKey() const override { return FTUEData::HAS_EDITED_PANEL; }
    EScreen NextScreen() const override { return EScreen::Popup_EditPanel; }
    bool FromHint() const override { return false; }
    // It points at the sticker button: a tap on it opens the stickers.
    bool IsTarget(const engine::GameObject* aControl) const override { return aControl->name == "BTN_Sticker"; }
};
