/*
 * Builds in code the take-picture popup, the two green-screen overlays and a message banner that
 * other screens can place. Register hands the builder functions to the engine's resources under
 * the template names. A screen's builder makes the root, adds the screen's own component, creates
 * the children and stores pointers to them in that component's fields, which is how the screen
 * reaches its controls. It ends by adding a transition that finds the child to scale by name, so
 * that string and the child's name must change together. The green-screen pictures come from the
 * shared content catalogue, and a failure to read them is logged without stopping the build.
 */
#include "camera/CameraTemplates.h"

#include "camera/ChromaKeyBackgroundButton.h"
#include "camera/DeviceCamera.h"
#include "camera/MessageBanner.h"
#include "camera/OverlayChromakeyBackgroundSelect.h"
#include "camera/OverlayChromakeyOption.h"
#include "camera/PictureBrowserTemplates.h"
#include "camera/ScreenTakePicture.h"
#include "comic/ContentCatalogues.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Shader.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "screens/AnimatedScreenTransition.h"
#include "widgets/Palette.h"
#include "widgets/TemplateParts.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ui::RectTransform;
using ui::TemplateBuilder;
using ui::Theme;

namespace {

// The take-picture popup's button columns: their centres' distance from the window's side, and their width.
constexpr float kColumnX = 200;
// Half of this must stay below kColumnX to keep the columns inside the window: 200 - 150 leaves a
// margin of 50.
constexpr float kColumnWidth = 300;

// The cast is unchecked, so the object must have been made with a RectTransform, as the callers
// here do with CreateWith<RectTransform>.
RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

using widgets::Icon;

ui::TextBase* Text(const std::string& name, Transform* parent, const std::string& term, Vector2 position, Vector2 size,
                   float fontSize, engine::Color color, Vector2 anchor = {0.5f, 0.5f}) {
    ui::TextBase* text = TemplateBuilder::Label(name, parent, term, position, size, fontSize, color, false, anchor);
    // Labels made here let touches through, so that they do not block a control lying under them.
    text->SetRaycastTarget(false);
    return text;
}

// A window's title ("TXT_Title") showing a term in the current language, following every change.
ui::TextBase* Title(Transform* parent, const std::string& term, Vector2 position, Vector2 size, float fontSize,
                    engine::Color color, Vector2 anchor) {
    // The label is created with the English wording and then handed to Localized together with the
    // term, which is what ties it to the current language.
    return widgets::Localized(Text("Title", parent, widgets::English(term), position, size, fontSize, color, anchor),
                              term);
}

void AddTransition(GameObject* root, const std::string& scalePath) {
    animation::ScreenTransitionTiming timing;
    // The path names a child of the root, such as "PNL_Window"; the dim panel of the take-picture
    // popup lies outside that child and is therefore not part of what is scaled.
    timing.scalePath = scalePath;
    AnimatedScreenTransition::AddStandard(root, timing);
}

// Collects the pictures in the order of the enum's values. One that does not load is left out, so
// the list can be shorter than the enum and a position in it need not match an enum value.
std::vector<engine::Ref<graphics::Texture2D>> StockBackgrounds(const ChromaBackgroundMap& map) {
    std::vector<engine::Ref<graphics::Texture2D>> list;
    for (EChromaBackgrounds id : engine::Enum<EChromaBackgrounds>::Values()) {
        if (auto* texture = engine::Resources::Load<graphics::Texture2D>(map[id].ImageResource()))
            list.emplace_back(texture);
    }
    return list;
}

GameObject* BuildTakePicture() {
    GameObject* root = TemplateBuilder::Screen(CameraTemplates::kTakePicture, "Popup");
    auto* screen = root->AddComponent<ScreenTakePicture>();
    Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Dim", t, 0, widgets::kDeepDim);
    RectTransform* content = TemplateBuilder::StretchPanel("PNL_Content", t, 0, {0, 0, 0, 0});
    // The content panel covers the whole screen with a fully transparent image. Without this it
    // would still catch the touches meant for what lies beneath it.
    content->gameObject()->GetComponent<ui::Image>()->SetRaycastTarget(false);
    Title(content, "UI/SCREEN/TakePicture/Title", {0, -90}, {1200, 130}, Theme::kTitleSize, Theme::kLightText,
          {0.5f, 1});

    // The preview: a white frame in the panel's shape, the mask that cuts the camera to it, the camera view. The
    // popup lays it over the panel it fills.
    RectTransform* frame = TemplateBuilder::Panel("PNL_Picture", content, {0, 0},
                                                  {ScreenTakePicture::kPreviewWidth, ScreenTakePicture::kPreviewHeight},
                                                  Theme::kLightText);
    auto* maskRect = RectOf(GameObject::CreateWith<RectTransform>("PNL_PictureMask", frame));
    maskRect->SetAnchors({0, 0}, {1, 1});
    // The mask is inset by 14 on all four sides, and that strip of the frame stays visible as the
    // white border.
    maskRect->SetOffsetMin({14, 14});
    maskRect->SetOffsetMax({-14, -14});
    auto* maskImage = maskRect->gameObject()->AddComponent<ui::Image>();
    // The inset is taken off the radius as well, so the inner corners run parallel to outer
    // corners of kPanelRadius. A change to the 14 has to be made here and in both offsets.
    maskImage->cornerRadius = Theme::kPanelRadius - 14;
    maskRect->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = true;
    auto* webcamRect = RectOf(GameObject::CreateWith<RectTransform>("IMG_WebCam", maskRect));
    webcamRect->SetAnchors({0, 0}, {1, 1});
    webcamRect->SetSizeDelta({0, 0});
    auto* raw = webcamRect->gameObject()->AddComponent<ui::RawImage>();
    raw->SetColor(engine::Color::white());
    raw->SetRaycastTarget(false);
    auto* fitter = webcamRect->gameObject()->AddComponent<ui::AspectRatioFitter>();
    // The view covers its parent completely and keeps its own shape, and the mask cuts off what
    // sticks out. In a square parent of 900, a 16:9 view becomes 1600 by 900 and loses 350 on the
    // left and on the right.
    fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    fitter->SetAspectRatio(16.0f / 9.0f);
    auto* cam = webcamRect->gameObject()->AddComponent<DeviceCamera>();
    // The still is shown through the panel filter, so the panel's colour filter applies to it at once.
    cam->_shader = graphics::Shader::kPanelFilter;

    screen->m_PictureTemplate = frame;
    screen->m_WebCamRawImage = raw;
    screen->m_deviceCamera = cam;
    // The right-hand column: the shutter, the child's own pictures and the green screen, all inside the window.
    screen->m_Camera = widgets::Button("BTN_Camera", content, "", Icon("icon-shutter"), {-kColumnX, 300}, {280, 280},
                                       Theme::kPrimary, {1, 0.5f});
    screen->m_MyPictures =
        widgets::Button("BTN_MyPictures", content, "UI/SCREEN/TakePicture/MyPictures", Icon("icon-photos"),
                        {-kColumnX, -20}, {kColumnWidth, 250}, Theme::kAccent, {1, 0.5f});
    screen->m_Options =
        widgets::Button("BTN_Options", content, "UI/SCREEN/TakePicture/GreenScreen", Icon("icon-palette"),
                        {-kColumnX, -310}, {kColumnWidth, 250}, Theme::kSecondary, {1, 0.5f});
    // The left-hand column: back, and the live camera again while a picture from the computer is shown.
    SmartButton* back = widgets::Button("BTN_Back", content, "", Icon("icon-back"), {120, -120},
                                        {Theme::kButtonSize, Theme::kButtonSize}, Theme::kSecondary, {0, 1});
    screen->m_BackBtn = back;
    // Mirrors the right-hand column: the same distance and width, but anchored to the left edge,
    // so the x offset is positive.
    screen->m_LiveCamera =
        widgets::Button("BTN_LiveCamera", content, "UI/SCREEN/TakePicture/Camera", Icon("icon-camera"), {kColumnX, -20},
                        {kColumnWidth, 250}, Theme::kPrimary, {0, 0.5f});
    screen->m_Hint = Text("Hint", content, ScreenTakePicture::kCameraHintTerm, {0, 56}, {1440, 80}, Theme::kBodySize,
                          Theme::kLightText, {0.5f, 0});
    // A short word for the child when a picture from the computer cannot be used.
    RectTransform* message =
        TemplateBuilder::Panel("PNL_Message", content, {0, 240}, {1300, 150}, Theme::kInk, {0.5f, 0});
    auto* banner = message->gameObject()->AddComponent<MessageBanner>();
    banner->m_Text = TemplateBuilder::Label("TXT_Message", message, "", {0, 0}, {1240, 130}, Theme::kBodySize * 1.2f,
                                            Theme::kLightText, false);
    // Long messages shrink to fit the box, from 1.2 times the body size down to 0.6 times.
    banner->m_Text->SetBestFit(true, Theme::kBodySize * 0.6f, Theme::kBodySize * 1.2f);
    // The banner starts hidden. Centred 240 above the bottom edge and 150 high, it spans 165 to
    // 315 and so clears the hint, which ends at 96.
    message->gameObject()->SetActive(false);
    screen->m_Message = banner;
    try {
        // If the catalogue throws, the assignment does not happen: the list stays as the component
        // created it, and the popup is still built and usable as a template.
        screen->_falseBackgrounds = StockBackgrounds(*ContentCatalogues::Shared().backgrounds);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The green-screen backgrounds cannot be read: ") + e.what());
    }
    AddTransition(root, "PNL_Content");
    return root;
}

// The keying switch: the green-screen picture and a sliding switch beside it, grey and off to the left, green
// and on to the right (the "on" picture lies over the "off" one while keying is on).
SmartToggle* BuildChromaSwitch(RectTransform* window) {
    // The 300 by 130 area holds both pictures, measured from its centre: the green-screen icon
    // spans -145 to -25 and the switch -14 to 150, which is exactly the right edge.
    RectTransform* rect = widgets::Rect("TOGGLE_Chroma", window, {190, -90}, {300, 130}, {0, 1});
    auto* hit = rect->gameObject()->AddComponent<ui::Image>();
    // Zero alpha hides this image while it still serves as the touch area. The pictures on top
    // have their raycasts turned off, so a tap anywhere in the rectangle reaches the toggle.
    hit->SetColor({1, 1, 1, 0});
    TemplateBuilder::MakeImage("IMG_GreenScreen", rect, Icon("icon-green-screen"), {-85, 0}, {120, 120})
        ->SetRaycastTarget(false);
    ui::Image* off = TemplateBuilder::MakeImage("IMG_Background", rect, Icon("toggle-off"), {68, 0}, {164, 96});
    off->SetRaycastTarget(false);
    // Has the same position and size as the "off" picture so that it covers it exactly, and is
    // created after it so that it lies on top.
    ui::Image* on = TemplateBuilder::MakeImage("IMG_Check", rect, Icon("toggle-on"), {68, 0}, {164, 96});
    on->SetRaycastTarget(false);
    auto* toggle = rect->gameObject()->AddComponent<SmartToggle>();
    toggle->SetTargetGraphic(hit);
    toggle->graphic = on;
    // Sets the starting state without telling listeners, since nothing has been switched by the
    // user yet.
    toggle->SetIsOnWithoutNotify(false);
    // The "on" picture has to start transparent to agree with the toggle being off; otherwise a
    // fresh overlay would show keying as on.
    on->SetTint(engine::Color(1, 1, 1, 0));
    toggle->m_SoundId = CameraTemplates::kClickSound;
    return toggle;
}

GameObject* BuildChromaKey() {
    GameObject* root = TemplateBuilder::Screen(CameraTemplates::kChromaKey, "Overlay");
    auto* overlay = root->AddComponent<OverlayChromakeyOption>();
    // Windows are anchored to the bottom edge with their centre, so they sit half their height above it.
    RectTransform* window =
        TemplateBuilder::Panel("PNL_Window", root->transform(), {0, 240}, {1300, 320}, Theme::kPanel, {0.5f, 0});
    // The top row is tightly packed across the window's 1300: the switch ends at 340, the title
    // spans 390 to 870, the backgrounds button 880 to 1120 and the close button 1145 to 1275. A
    // wider title would run into the button.
    Title(window, "UI/SCREEN/TakePicture/GreenScreen", {630, -90}, {480, 100}, Theme::kButtonLabelSize * 1.2f,
          Theme::kInk, {0, 1});
    overlay->m_ChromaToggle = BuildChromaSwitch(window);

    ui::Slider* slider =
        TemplateBuilder::MakeSlider("Slider", window, {-150, 70}, {700, 64}, OverlayChromakeyOption::kThresholdMin,
                                    OverlayChromakeyOption::kThresholdMax, {0.5f, 0});
    // The object is renamed after it is made, so a path to it must use this name and not the one
    // passed to MakeSlider.
    slider->gameObject()->name = "SLD_Slider";
    overlay->m_Slider = slider;
    overlay->m_Background = widgets::Button("BTN_Background", window, "UI/SCREEN/ChromaKey/Backgrounds",
                                            Icon("icon-gallery"), {-300, 0}, {240, 260}, Theme::kPrimary, {1, 0.5f});
    overlay->m_Close =
        widgets::Button("BTN_Close", window, "", Icon("icon-close"), {-90, -90}, {130, 130}, Theme::kHighlight, {1, 1});
    AddTransition(root, "PNL_Window");
    return root;
}

// Builds the pattern for one entry of the background list: a white rounded frame that takes the
// taps, with the picture inset by 10, so 380 by 205 of the 400 by 225 shows the background.
GameObject* BuildBackgroundButton() {
    GameObject* go = GameObject::CreateWith<RectTransform>("ChromaKeyBackgroundButton");
    RectOf(go)->SetSizeDelta({400, 225});
    auto* frame = go->AddComponent<ui::Image>();
    frame->cornerRadius = Theme::kButtonRadius;
    frame->SetColor(Theme::kLightText);
    auto* item = go->AddComponent<ChromaKeyBackgroundButton>();
    // The zero size is replaced just below, where the anchors stretch the picture over the frame
    // and the offsets pull it in. The picture itself is left empty here and is reached through
    // item->img.
    ui::Image* picture = TemplateBuilder::MakeImage("IMG_Background", go->transform(), nullptr, {0, 0}, {0, 0});
    RectOf(picture->gameObject())->SetAnchors({0, 0}, {1, 1});
    RectOf(picture->gameObject())->SetOffsetMin({10, 10});
    RectOf(picture->gameObject())->SetOffsetMax({-10, -10});
    picture->SetRaycastTarget(false);
    item->img = picture;
    auto* button = go->AddComponent<SmartButton>();
    button->SetTargetGraphic(frame);
    button->m_SoundId = CameraTemplates::kClickSound;
    item->m_Button = button;
    return go;
}

GameObject* BuildBackgroundSelect() {
    GameObject* root = TemplateBuilder::Screen(CameraTemplates::kBackgroundSelect, "Overlay");
    auto* overlay = root->AddComponent<OverlayChromakeyBackgroundSelect>();
    RectTransform* window =
        TemplateBuilder::Panel("PNL_Window", root->transform(), {-90, 270}, {1560, 380}, Theme::kPanel, {0.5f, 0});
    auto* list = RectOf(GameObject::CreateWith<RectTransform>("PNL_Backgrounds", window));
    // With anchor and pivot both on the left edge, the position gives the list's left side and not
    // its centre: it runs from 40 to 1300 in the 1560 wide window, clear of the two buttons, which
    // start at 1415.
    list->SetAnchors({0, 0.5f}, {0, 0.5f});
    list->SetPivot({0, 0.5f});
    list->SetAnchoredPosition({40, 0});
    list->SetSizeDelta({1260, 260});
    auto* row = list->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    row->m_Spacing = Theme::kSpacing;
    // The row only places its children. With size control and forced expansion off, entries keep
    // their own 400 by 225 and pack from the left; three of them take 1200 of the 1260, leaving 60
    // for the two gaps.
    row->m_ChildControlWidth = false;
    row->m_ChildControlHeight = false;
    row->m_ChildForceExpandWidth = false;
    row->m_ChildForceExpandHeight = false;
    row->m_ChildAlignment = ui::TextAnchor::MiddleLeft;
    overlay->m_ButtonListContainer = list;
    GameObject* item = BuildBackgroundButton();
    // The pattern entry hangs under the window and not under the list, so the row does not lay it
    // out among the real entries. Passing false keeps its local values under the new parent.
    item->transform()->SetParent(window, false);
    // Stays inactive because it is a pattern and not a choice the user can tap.
    item->SetActive(false);
    overlay->m_ButtonTemplate = item->GetComponent<ChromaKeyBackgroundButton>();
    overlay->m_Done = widgets::Button("BTN_Done", window, "", Icon("icon-check"), {-80, 90}, {130, 130},
                                      Theme::kSecondary, {1, 0.5f});
    overlay->m_BackToOptions = widgets::Button("BTN_BackToOptions", window, "", Icon("icon-back"), {-80, -90},
                                               {130, 130}, Theme::kHighlight, {1, 0.5f});
    try {
        // Hands over the catalogue's map itself and loads no pictures here, unlike the
        // take-picture popup, which gets a list of loaded textures. If reading fails, the field
        // keeps its initial value.
        overlay->_backgroundMap = ContentCatalogues::Shared().backgrounds;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The green-screen backgrounds cannot be read: ") + e.what());
    }
    AddTransition(root, "PNL_Window");
    return root;
}

}  // namespace

void CameraTemplates::Register() {
    engine::Resources::RegisterTemplate(kTakePicture, BuildTakePicture);
    engine::Resources::RegisterTemplate(kChromaKey, BuildChromaKey);
    engine::Resources::RegisterTemplate(kBackgroundSelect, BuildBackgroundSelect);
    // The picture browser's templates are registered along with these, so RegisterAppTemplates
    // needs just this one call for the camera module.
    PictureBrowserTemplates::Register();
}

// Builds the same banner as the take-picture popup has, for a parent, position and width of the
// caller's choosing. The position is measured from the middle of the parent's bottom edge to the
// banner's centre. The object comes back inactive, so nothing shows until it is activated.
MessageBanner* CameraTemplates::Message(Transform* parent, Vector2 position, float width) {
    RectTransform* message =
        TemplateBuilder::Panel("PNL_Message", parent, position, {width, 150}, Theme::kInk, {0.5f, 0});
    auto* banner = message->gameObject()->AddComponent<MessageBanner>();
    // The text keeps 30 free on the left and right, so a width of 1300 gives 1240 for the text;
    // the width must be well above 60. The height is fixed, and longer messages are fitted by
    // shrinking the font.
    banner->m_Text = TemplateBuilder::Label("TXT_Message", message, "", {0, 0}, {width - 60, 130},
                                            Theme::kBodySize * 1.2f, Theme::kLightText, false);
    banner->m_Text->SetBestFit(true, Theme::kBodySize * 0.6f, Theme::kBodySize * 1.2f);
    message->gameObject()->SetActive(false);
    return banner;
}
