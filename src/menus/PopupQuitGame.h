#pragma once
// Asks before leaving the app: yes quits, no and close hide the popup. While one exists (from its creation until
// it hides) CRUDE_VISIBLE is true, so the back key never opens a second one.
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupQuitGame : public BaseScreen {
public:
    static inline bool CRUDE_VISIBLE = false;

    PopupQuitGame() = default;
    PopupQuitGame(const PopupQuitGame& other) = default;

    engine::Ref<SmartButton> m_YesButton;
    engine::Ref<SmartButton> m_NoButton;
    engine::Ref<SmartButton> m_CloseButton;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnBeforeHide() override { CRUDE_VISIBLE = false; }
    void OnHide() override { CRUDE_VISIBLE = false; }
    // The back key answers "no".
    bool OnApplicationBack() override;

private:
    void OnYes();
    void OnNo();
};
