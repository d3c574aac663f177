/*
 * Confirms the removal of one page tile: OnInit keeps the tile it is given and wires both buttons,
 * and only the delete button has the layout editor remove it before the popup hides.
 */
#include "editing/PopupDeleteLayout.h"

#include "editing/ScreenEditLayout.h"
#include "platform/localization/LocalizationManager.h"
#include "screens/ScreenManager.h"

void PopupDeleteLayout::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void PopupDeleteLayout::OnInit(const std::any& aParameter) {
    if (const auto* tile = std::any_cast<engine::Ref<SmartToggle>>(&aParameter))
        mTile = *tile;
    if (m_Description)
        m_Description->SetText(localization::LocalizationManager::GetTranslation("UI/SCREEN/Layout/DeleteQuestion"));
    if (m_CancelButton) {
        m_CancelButton->onClick.AddListener([] { ScreenManager::Instance()->Hide(EScreen::Popup_DeleteLayout); }, this);
    }
    if (m_DeleteButton) {
        m_DeleteButton->onClick.AddListener(
            [this] {
                // Editor and tile are both tested at the click, not when the popup opens, so if
                // either is missing the popup just closes.
                auto* editor = ScreenManager::Instance()->GetScreen<ScreenEditLayout>(EScreen::Screen_EditLayout);
                if (editor && mTile)
                    editor->RemoveLayout(mTile.get());
                ScreenManager::Instance()->Hide(EScreen::Popup_DeleteLayout);
            },
            this);
    }
}

bool PopupDeleteLayout::OnApplicationBack() {
    // The back key answers "no".
    ScreenManager::Instance()->Hide(EScreen::Popup_DeleteLayout);
    return true;
}
