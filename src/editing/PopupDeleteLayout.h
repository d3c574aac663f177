#pragma once
// Asks whether a page of the layout editor should really go. Its parameter is the page tile to remove.
#include <any>

#include "platform/engine/Ref.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"
#include "widgets/SmartToggle.h"

class PopupDeleteLayout : public BaseScreen {
public:
    PopupDeleteLayout() = default;
    PopupDeleteLayout(const PopupDeleteLayout& other) : BaseScreen(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<PopupDeleteLayout, BaseScreen>(
            &PopupDeleteLayout::m_CancelButton, &PopupDeleteLayout::m_DeleteButton, &PopupDeleteLayout::m_Description);
    }

    engine::Ref<SmartButton> m_CancelButton;
    engine::Ref<SmartButton> m_DeleteButton;
    engine::Ref<ui::TextBase> m_Description;

    void Awake() override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    engine::Ref<SmartToggle> mTile;
};
