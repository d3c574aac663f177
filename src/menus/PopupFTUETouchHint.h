#pragma once
// A hint that goes away at the first touch or key press anywhere: it sets its settings flag, hides itself and
// reports where the user goes on. The edit-comic, edit-panel and my-comics hints are three of these.
#include <string>

#include "menus/FTUEData.h"
#include "screens/BaseScreen.h"

class PopupFTUETouchHint : public BaseScreen {
public:
    PopupFTUETouchHint() = default;
    PopupFTUETouchHint(const PopupFTUETouchHint& other) = default;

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
