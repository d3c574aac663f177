#pragma once
// The scan hint, shown by the scan screen until a first successful scan; its close button (or the back key)
// hides it.
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupFTUEScan : public BaseScreen {
public:
    PopupFTUEScan() = default;
    PopupFTUEScan(const PopupFTUEScan& other) = default;

    engine::Ref<SmartButton> m_CloseButton;

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    bool OnApplicationBack() override;

private:
    void OnClose();
};
