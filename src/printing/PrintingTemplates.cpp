/*
 * Builds the print popup's object tree in code and registers the function that does so. PrintPopup
 * lays out the dialog and hands its labels and buttons to the PopupPrintComic component, which
 * fills and shows them as its state changes.
 */
#include "printing/PrintingTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Theme.h"
#include "printing/PopupPrintComic.h"
#include "screens/AnimatedScreenTransition.h"
#include "widgets/Palette.h"
#include "widgets/TemplateParts.h"

namespace {

using ui::TemplateBuilder;
using ui::Theme;
using V2 = engine::Vector2;

using widgets::kGreen;

// Places a rect of the dialog anew.
void Place(ui::RectTransform* rect, V2 position, V2 size) {
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

engine::GameObject* PrintPopup() {
    engine::GameObject* root = TemplateBuilder::Screen("POPUP_PrintComic", "Popup");
    auto* popup = root->AddComponent<PopupPrintComic>();
    AnimatedScreenTransition::AddStandard(root);
    ui::TextBase* title = nullptr;
    // Dialog hands the title label back through its last argument, so this call must come before
    // title is used.
    ui::RectTransform* dialog = widgets::Dialog(root->transform(), "icon-print", title);
    // A taller dialog: the title, the place on two lines, a word for whoever prints, and the buttons.
    Place(dialog, {0, 0}, {1300, 980});
    // Relies on the dialog having a child of exactly this name.
    Place(static_cast<ui::RectTransform*>(dialog->Find("IMG_Icon")), {0, 340}, {200, 200});
    Place(static_cast<ui::RectTransform*>(title->transform()), {0, 170}, {1200, 130});
    popup->m_Title = title;
    // Left empty because the popup writes the place, or the reason for failure, at run time.
    popup->m_Place =
        TemplateBuilder::Label("TXT_Place", dialog, "", {0, 20}, {1200, 160}, Theme::kBodySize, Theme::kInk);
    popup->m_Place->SetRaycastTarget(false);
    popup->m_Hint =
        TemplateBuilder::Label("TXT_Hint", dialog, "", {0, -105}, {1200, 80}, Theme::kBodySize * 0.75f, Theme::kInk);
    // The hint's words are fixed by its term, so the popup just shows or hides it.
    widgets::Localized(popup->m_Hint.get(), "UI/SCREEN/Print/Hint")->SetRaycastTarget(false);

    // The buttons in a centred row, so OK stands alone in the middle when there is nothing to open.
    ui::RectTransform* row = widgets::Rect("PNL_Buttons", dialog, {0, -330}, {1200, 210});
    auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    // Two buttons of 380 and the gap of 80 take 840 of the row's 1200, leaving 180 on each side; a
    // lone OK leaves 410.
    layout->m_Spacing = 80;
    layout->m_ChildAlignment = ui::TextAnchor::MiddleCenter;
    // With control and expansion off, the buttons keep the size given below and the group only
    // positions them.
    layout->m_ChildControlWidth = layout->m_ChildControlHeight = false;
    layout->m_ChildForceExpandWidth = layout->m_ChildForceExpandHeight = false;
    const V2 size{380, 210};
    popup->m_OpenButton = widgets::Button("BTN_Open", row, "UI/SCREEN/Print/Open", widgets::Icon("icon-eye"), {0, 0},
                                          size, Theme::kSecondary, {0.5f, 0.5f});
    popup->m_OkButton = widgets::Button("BTN_Ok", row, "UI/SCREEN/Print/Ok", widgets::Icon("icon-check"), {0, 0}, size,
                                        kGreen, {0.5f, 0.5f});
    return root;
}

}  // namespace

void PrintingTemplates::Register() {
    // Must run before the popup is first requested by this name.
    engine::Resources::RegisterTemplate("POPUP_PrintComic", PrintPopup);
}
