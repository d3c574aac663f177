#pragma once
// Shown by the rendering screen when a rendering earned a toy: okay opens the reward popup for that toy.
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "unlocks/Unlockable.h"
#include "widgets/SmartButton.h"

class PopupGrindAvailable : public BaseScreen {
public:
    PopupGrindAvailable() = default;
    PopupGrindAvailable(const PopupGrindAvailable& other) = default;

    engine::Ref<SmartButton> okay;
    Unlockable* unlock = nullptr;  // the granted unit (it lives in the shared registry)

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    // The parameter is the granted unit (Unlockable* or EUnlocks).
    void OnInit(const std::any& aParameter) override;
};
