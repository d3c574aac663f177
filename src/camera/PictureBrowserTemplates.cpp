/*
 * Builds the object tree of the picture browser in code and registers the builder under its
 * template name. BuildPictureBrowser lays out the window and stores the parts the screen works
 * with in its fields. BuildTile makes a single hidden tile, which ScreenPictureBrowser copies
 * whenever it needs one more on the grid.
 */
#include "camera/PictureBrowserTemplates.h"

#include "camera/CameraTemplates.h"
#include "camera/MessageBanner.h"
#include "camera/PictureTile.h"
#include "camera/ScreenPictureBrowser.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "screens/AnimatedScreenTransition.h"
#include "widgets/Palette.h"
#include "widgets/TemplateParts.h"

using engine::GameObject;
using engine::Vector2;
using ui::RectTransform;
using ui::TemplateBuilder;
using ui::Theme;

namespace {

// The inset of the thumbnail, which leaves the tile's light fill visible around it as a frame.
constexpr float kFrame = 12;

// A tile: a white rounded frame that is the button, the thumbnail inside it, a big icon, and a name at the foot.
PictureTile* BuildTile(engine::Transform* parent) {
    // Anchored to the grid's top left corner, because ScreenPictureBrowser::Bind places tiles from
    // there: x grows to the right and y goes negative downwards.
    RectTransform* rect = widgets::Rect("BTN_Tile", parent, {0, 0},
                                        {ScreenPictureBrowser::kTileWidth, ScreenPictureBrowser::kTileHeight}, {0, 1});
    ui::Image* frame = widgets::Fill(rect, Theme::kLightText, Theme::kButtonRadius * 0.6f);
    auto* tile = rect->gameObject()->AddComponent<PictureTile>();
    auto* button = rect->gameObject()->AddComponent<SmartButton>();
    button->SetTargetGraphic(frame);
    button->SetSoundId(widgets::kClickSound);
    tile->m_Button = button;

    RectTransform* thumbnail = widgets::Stretch("IMG_Thumbnail", rect, kFrame);
    auto* raw = thumbnail->gameObject()->AddComponent<ui::RawImage>();
    raw->SetColor(engine::Color::white());
    // The thumbnail and the icon take no raycasts, so a tap on them reaches the frame, which is
    // the button's target graphic.
    raw->SetRaycastTarget(false);
    tile->m_Thumbnail = raw;

    ui::Image* icon = TemplateBuilder::MakeImage("IMG_Icon", rect, widgets::Icon("icon-photos"), {0, 30}, {170, 170});
    icon->SetRaycastTarget(false);
    tile->m_Icon = icon;
    tile->m_Name = TemplateBuilder::Label("TXT_Name", rect, "", {0, -108}, {ScreenPictureBrowser::kTileWidth - 32, 72},
                                          Theme::kButtonLabelSize, Theme::kInk, false);
    // A folder name can be long and has only 388 units of width, so the text may shrink to half
    // the label size.
    tile->m_Name->SetBestFit(true, Theme::kButtonLabelSize * 0.5f, Theme::kButtonLabelSize);
    return tile;
}

GameObject* BuildPictureBrowser() {
    GameObject* root = TemplateBuilder::Screen(PictureBrowserTemplates::kPictureBrowser, "Popup");
    auto* screen = root->AddComponent<ScreenPictureBrowser>();
    TemplateBuilder::StretchPanel("PNL_Dim", root->transform(), 0, widgets::kDeepDim);
    RectTransform* window = TemplateBuilder::StretchPanel("PNL_Window", root->transform(), 40, Theme::kSecondary);

    screen->m_Title = TemplateBuilder::Label("Title", window, "", {0, -90}, {1400, 120}, Theme::kTitleSize,
                                             Theme::kLightText, false, {0.5f, 1});
    screen->m_Title->SetBestFit(true, Theme::kTitleSize * 0.5f, Theme::kTitleSize);
    SmartButton* close = widgets::Button("BTN_Close", window, "", widgets::Icon("icon-close"), {-110, -100},
                                         {Theme::kButtonSize, Theme::kButtonSize}, Theme::kHighlight, {1, 1});
    screen->m_Close = close;

    // The grid scrolls up and down inside a clipped area below the title.
    RectTransform* scroll = widgets::Stretch("PNL_Scroll", window, 0);
    // The scroll area's top edge lies 200 below the window's, which leaves room for the title and
    // the close button.
    scroll->SetOffsetMin({24, 24});
    scroll->SetOffsetMax({-24, -200});
    widgets::Fill(scroll, Theme::kPanel, Theme::kPanelRadius);
    auto* scrollRect = scroll->gameObject()->AddComponent<ui::ScrollRect>();
    scrollRect->horizontal = false;
    scrollRect->vertical = true;
    RectTransform* viewport = widgets::Stretch("MASK_Viewport", scroll, 8);
    viewport->gameObject()->AddComponent<ui::RectMask2D>();
    RectTransform* grid = widgets::Rect("PNL_Grid", viewport, {0, 0}, {0, 0}, {0, 1});
    // The grid spans the viewport's width and hangs from its top edge, so it grows downwards when
    // Layout sets its height. With this pivot an anchored y of 0 is the top of the list and a
    // positive y is the distance scrolled, which is how Layout and ScrollByWheel read it.
    grid->SetAnchors({0, 1}, {1, 1});
    grid->SetPivot({0.5f, 1});
    grid->SetSizeDelta({0, 0});
    scrollRect->content = grid;
    scrollRect->viewport = viewport;
    // Layout does nothing unless the scroll rect, the grid and the tile template are all set.
    screen->m_ScrollRect = scrollRect;
    screen->m_Grid = grid;
    PictureTile* tile = BuildTile(grid);
    // The template is there only to be copied; Bind switches the copies on.
    tile->gameObject()->SetActive(false);
    screen->m_TileTemplate = tile;

    // What an empty pictures folder shows: where the pictures come from.
    RectTransform* empty = widgets::Rect("PNL_Empty", scroll, {0, 0}, {1500, 600});
    TemplateBuilder::MakeImage("IMG_Empty", empty, widgets::Icon("icon-photos"), {0, 130}, {280, 280})
        ->SetRaycastTarget(false);
    widgets::Text("TXT_Empty", empty, "UI/SCREEN/PictureBrowser/Empty", {0, -150}, {1500, 200}, Theme::kBodySize * 1.3f,
                  Theme::kInk);
    // Hidden until Open lists a folder and finds nothing in it.
    empty->gameObject()->SetActive(false);
    screen->m_Empty = empty->gameObject();

    // A short word for the child when a picture cannot be used, over the bottom of the grid.
    screen->m_Message = CameraTemplates::Message(window, {0, 150}, 1500);

    animation::ScreenTransitionTiming timing;
    // Finds the part to scale by its object name, so this must match the name given to the window
    // above. The dim is a sibling of the window and is not part of that path.
    timing.scalePath = "PNL_Window";
    AnimatedScreenTransition::AddStandard(root, timing);
    return root;
}

}  // namespace

// Passes the builder itself without calling it, so this has to run before the template is asked
// for by name.
void PictureBrowserTemplates::Register() {
    engine::Resources::RegisterTemplate(kPictureBrowser, BuildPictureBrowser);
}
