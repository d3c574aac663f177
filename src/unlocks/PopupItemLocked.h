#pragma once
// Shown when a child taps something locked: the toy that opens it, and a button that goes to the scan screen.
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupItemLocked : public BaseScreen {
public:
    PopupItemLocked() = default;
    PopupItemLocked(const PopupItemLocked& other) = default;

    engine::Ref<ui::Image> toyImage;
    engine::Ref<ui::TextBase> toyText;
    engine::Ref<SmartButton> m_CloseButton;
    engine::Ref<SmartButton> m_ScanButton;

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    // The parameter is the locked unit (Unlockable* or EUnlocks).
    void OnInit(const std::any& aParameter) override;
};
