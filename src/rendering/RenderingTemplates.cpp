#include "rendering/RenderingTemplates.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Theme.h"
#include "presentation/CameraTravelling.h"
#include "rendering/PopupRenderingCanvas.h"
#include "rendering/ScreenRendering.h"
#include "screens/AnimatedScreenTransition.h"
#include "widgets/SmartButton.h"
#include "widgets/TemplateParts.h"

namespace {

using ui::TemplateBuilder;
using ui::Theme;
using V2 = engine::Vector2;

// The size of the screen's action buttons.
constexpr V2 kActionSize{260, 200};

engine::GameObject* BuildScreen() {
    engine::GameObject* root = TemplateBuilder::Screen("SCREEN_Rendering", "Main");
    AnimatedScreenTransition::AddStandard(root);
    engine::Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Background", t, 0, Theme::kBackground);
    auto* screen = root->AddComponent<ScreenRendering>();

    // The picture being recorded, 4:3 like the video, framed.
    TemplateBuilder::Panel("PNL_Frame", t, {120, 110}, {1304, 982}, Theme::kInk);
    auto* image = engine::GameObject::CreateWith<ui::RectTransform>("IMG_ComicRenderImage", t);
    auto* imageRect = static_cast<ui::RectTransform*>(image->transform());
    imageRect->SetSizeDelta({1280, 960});
    imageRect->SetAnchoredPosition({120, 110});
    auto* raw = image->AddComponent<ui::RawImage>();
    raw->SetRaycastTarget(false);
    screen->m_ComicRenderImage = raw;
    // Over the finished video's cover, a big round play sign to watch it.
    constexpr float kPlaySign = 260;
    screen->m_PreviewPlay = widgets::Button("BTN_PreviewPlay", t, "", widgets::Icon("icon-play"), {120, 110},
                                            {kPlaySign, kPlaySign}, Theme::kPrimary);
    if (auto* disc = screen->m_PreviewPlay->GetComponent<ui::Image>())
        disc->cornerRadius = kPlaySign / 2;

    // The small cover beside it.
    screen->m_ComicCoverContainer =
        TemplateBuilder::Panel("PNL_ComicCoverContainer", t, {-760, 230}, {420, 600}, Theme::kPanel);

    screen->m_ProgressBar = TemplateBuilder::MakeSlider("SLD_ProgressBar", t, {0, -470}, {1040, 64});
    screen->m_ProgressBar->SetInteractable(false);
    // A progress bar shows how far it is, with no knob to drag.
    if (screen->m_ProgressBar->handleRect)
        screen->m_ProgressBar->handleRect->gameObject()->SetActive(false);
    screen->m_ProgressText = TemplateBuilder::Label("TXT_ProgressText", t, "0%", {690, -470}, {280, 110}, 80);
    // Under the frame and as wide, with room for two lines down to the screen's edge: the longer messages (the
    // video stopped) wrap, and shrink where a language needs more.
    screen->m_RenderCompleteText = widgets::Text("TXT_RenderComplete", t, "UI/SCREEN/RenderMovie/Rendering",
                                                 {120, -638}, {1304, 226}, Theme::kTitleSize);
    screen->m_RenderCompleteText->SetBestFit(true, Theme::kTitleSize * 0.6f, Theme::kTitleSize);

    // What can be done with the finished video, one button above the other under the cover.
    auto* finished = engine::GameObject::CreateWith<ui::RectTransform>("PNL_Finished", t);
    static_cast<ui::RectTransform*>(finished->transform())->SetSizeDelta({420, 900});
    static_cast<ui::RectTransform*>(finished->transform())->SetAnchoredPosition({-760, -330});
    screen->m_FinishedPanel = finished;
    engine::Transform* f = finished->transform();
    screen->m_PlayMovie = widgets::Button("BTN_PlayMovie", f, "UI/SCREEN/RenderMovie/Watch", widgets::Icon("icon-play"),
                                          {0, 150}, kActionSize, Theme::kPrimary);
    screen->m_SaveOnDevice = widgets::Button("BTN_SaveOnDevice", f, "UI/SCREEN/RenderMovie/SaveToGallery",
                                             widgets::Icon("icon-save"), {0, -75}, kActionSize, Theme::kSecondary);
    screen->m_Done = widgets::Button("BTN_Done", f, "UI/SCREEN/EditComic/Done", widgets::Icon("icon-check"), {0, -300},
                                     kActionSize, Theme::kHighlight);

    screen->m_BackBtn = widgets::Button("BTN_Back", t, "UI/SCREEN/Common/Back", widgets::Icon("icon-back"), {160, -130},
                                        kActionSize, Theme::kSecondary, {0, 1});
    return root;
}

engine::GameObject* BuildCanvas() {
    engine::GameObject* root = TemplateBuilder::Screen("POPUP_RenderingCanvas", "Popup");
    auto* popup = root->AddComponent<PopupRenderingCanvas>();
    // The travelling camera comes with the popup; the popup moves it out of the screen's canvas before it starts.
    auto* travel = engine::GameObject::Create("PNL_TravelingCamera", root->transform());
    auto* camera = travel->AddComponent<CameraTravelling>();
    camera->m_RenderSound = true;
    camera->m_PlaySound = false;
    popup->m_TravelingCamera = camera;
    return root;
}

}  // namespace

void RenderingTemplates::Register() {
    engine::Resources::RegisterTemplate("SCREEN_Rendering", BuildScreen);
    engine::Resources::RegisterTemplate("POPUP_RenderingCanvas", BuildCanvas);
}
