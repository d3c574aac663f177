#pragma once
// Asks (for a grown-up) whether to open the support pages: yes shows them and closes this popup, no and close
// only close it.
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupSupport : public BaseScreen {
public:
    PopupSupport() = default;
    PopupSupport(const PopupSupport& other) = default;

    engine::Ref<SmartButton> m_YesButton;
    engine::Ref<SmartButton> m_NoButton;
    engine::Ref<SmartButton> m_CloseButton;

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    bool OnApplicationBack() override;

private:
    void OnYes();
    void OnNo();
};
