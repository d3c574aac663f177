#pragma once
// The question on leaving the editor: keep the comic (the main menu saves it on the way in), throw it away, or
// go on editing.
#include <any>

#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupSaveComic : public BaseScreen {
public:
    engine::Ref<SmartButton> m_YesBtn;
    engine::Ref<SmartButton> m_NoBtn;
    engine::Ref<SmartButton> m_CancelBtn;

    void OnYes() { Leave(true); }
    void OnNo() { Leave(false); }
    void OnCancel();

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    void Leave(bool save);
};
