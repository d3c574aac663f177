#pragma once
// The templates of the rendering screen ("SCREEN_Rendering") and of its hidden companion with the travelling
// camera ("POPUP_RenderingCanvas").
class RenderingTemplates {
public:
    static void Register();
};
