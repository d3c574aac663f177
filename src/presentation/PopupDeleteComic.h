#pragma once
// Asks whether the selected comic really goes; its parameter is the comic's title. Delete removes it through the
// comic list screen.
#include <any>

#include "platform/engine/Ref.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupDeleteComic : public BaseScreen {
public:
    engine::Ref<ui::TextBase> m_Description;
    engine::Ref<SmartButton> m_CancelButton;
    engine::Ref<SmartButton> m_DeleteButton;

    void OnDelete();
    void OnCancel();

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;
};
