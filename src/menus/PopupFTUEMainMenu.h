#pragma once
// The home hint, shown once by the main menu on the first start: "let's go" and close dismiss it, the scan
// button leads to the marker scan. Closing it reports the way back to the main menu.
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupFTUEMainMenu : public BaseScreen {
public:
    PopupFTUEMainMenu() = default;
    PopupFTUEMainMenu(const PopupFTUEMainMenu& other) = default;

    engine::Ref<SmartButton> m_Button1;
    engine::Ref<SmartButton> m_Button2;
    engine::Ref<SmartButton> m_CloseButton;

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnBeforeHide() override { SendBack(); }
    void OnHide() override { SendBack(); }
    bool OnApplicationBack() override;

private:
    void Dismiss();
    void OnScan();
    void SendBack();
    bool mSent = false;
};
