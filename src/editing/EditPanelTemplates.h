#pragma once
// The template of the panel editor popup, "POPUP_EditPanel": the enlarged picture, the tool bar, the drawers
// and the templates of their buttons.
class EditPanelTemplates {
public:
    static constexpr const char* kEditPanel = "POPUP_EditPanel";

    static void Register();
};
