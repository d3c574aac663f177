#pragma once
// A hint that goes away at the first touch or key press anywhere: it sets its settings flag, hides itself and
// reports where the user goes on. The edit-comic, edit-panel and my-comics hints are three of these.
#include <functional>
#include <string>

#include "menus/FTUEData.h"
#include "screens/BaseScreen.h"

class PopupFTUETouchHint : public BaseScreen {
public:
    PopupFTUETouchHint() = default;
    PopupFTUETouchHint(const PopupFTUETouchHint& other) = default;

    // Told when the edit-comic hint is dismissed while the edit-comic screen is shown (that screen's
    // OnPopupComplete); the edit-comic screen sets it.
    static inline std::function<void(BaseScreen* aEditComic)> editComicComplete;

    void Update() override;

protected:
    // The flag the hint sets, the screen it hands over to, and whether the event's "from" is the hint itself
    // (otherwise the screen the user came from).
    virtual const char* FlagKey() const = 0;
    virtual EScreen NextScreen() const = 0;
    virtual bool FromHint() const { return true; }
    virtual void OnDismissed(BaseScreen* aNext) { (void)aNext; }

private:
    bool mDismissed = false;
};

class PopupFTUEEditComic : public PopupFTUETouchHint {
protected:
    const char* FlagKey() const override { return FTUEData::HAS_EDITED_COMIC; }
    EScreen NextScreen() const override { return EScreen::Screen_EditComic; }
    void OnDismissed(BaseScreen* aNext) override;
};

class PopupFTUEEditPanel : public PopupFTUETouchHint {
protected:
    const char* FlagKey() const override { return FTUEData::HAS_EDITED_PANEL; }
    EScreen NextScreen() const override { return EScreen::Popup_EditPanel; }
    bool FromHint() const override { return false; }
};

class PopupFTUEMyComic : public PopupFTUETouchHint {
protected:
    const char* FlagKey() const override { return FTUEData::HAS_SELECTED_MY_COMICS; }
    EScreen NextScreen() const override { return EScreen::Screen_MyStories; }
};
