#pragma once
// A hint that goes away at the first touch or key press anywhere: it sets its settings flag, hides itself and
// reports where the user goes on. The edit-comic, edit-panel and my-comics hints are three of these.
//
// A hint that points at something (the panel to photograph, the sticker button) lets a tap on it through: the
// hint closes and, once it is gone, the control under the finger does what it was tapped for. A tap elsewhere
// only closes the hint.
#include <string>

#include "menus/FTUEData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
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
    // Whether the hint points at this control (the object that takes a tap there), so that a tap on it goes
    // through to it.
    virtual bool IsTarget(const engine::GameObject* aControl) const {
        (void)aControl;
        return false;
    }

    void OnInit(const std::any& aParameter) override;

private:
    // The control a tap at the screen point lands on below the hint, when the hint points at it.
    engine::GameObject* TargetAt(engine::Vector2 aPoint) const;
    void PassTap();

    bool mDismissed = false;
    engine::Ref<engine::GameObject> mPassTo;
};
