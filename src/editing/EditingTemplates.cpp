/*
 * Builds the object trees of the comic editing screen, the layout screen, the delete popup and
 * their tiles, and registers each builder under a template name. A builder creates the objects,
 * adds the screen or button component and stores the child objects in its fields, so the component
 * needs no search by name. Parts that depend on state, such as hints and the Done button, start
 * hidden. The layout screen's builder loads the small tile by name, so that name must be
 * registered by the time it runs.
 */
#include "editing/EditingTemplates.h"

#include "comic/ContentCatalogues.h"
#include "editing/LayoutButton.h"
#include "editing/LayoutIcon.h"
#include "editing/MiniGestureRecognizer.h"
#include "editing/PopupDeleteLayout.h"
#include "editing/ScreenEditComic.h"
#include "editing/ScreenEditLayout.h"
#include "platform/engine/Resources.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Theme.h"
#include "screens/AnimatedScreenTransition.h"
#include "widgets/Palette.h"
#include "widgets/SmartToggle.h"
#include "widgets/TemplateParts.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ui::RectTransform;
using ui::TemplateBuilder;
using ui::Theme;

namespace {

using widgets::kGreen;
using widgets::kRed;

using widgets::Fill;
using widgets::Icon;
using widgets::Rect;
using widgets::Stretch;

// A hint ("PNL_..."): a pointing picture ("IMG_Hint") that says where to tap or swipe, hidden at first.
GameObject* Hint(const std::string& name, Transform* parent, const std::string& picture, Vector2 position,
                 float rotation, Vector2 anchor) {
    // The rotation goes on the inner picture and not on the outer object, so anything parented to
    // the hint keeps its own direction. The picture ignores raycasts, which lets a tap reach the
    // button it points at.
    RectTransform* rt = Rect(name, parent, position, {190, 190}, anchor);
    ui::Image* image = TemplateBuilder::MakeImage("IMG_Hint", rt, Icon(picture), {0, 0}, {190, 190});
    image->SetRaycastTarget(false);
    image->transform()->SetLocalRotation(rotation);
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// A page tile: the page's picture (its thumbnail once there is one, over the layout drawn from its panels), a
// highlight while selected and a remove button.
GameObject* PageTile(EComicLayouts type, const ComicLayout& layout) {
    RectTransform* root = Rect("TOGGLE_Page", nullptr, {0, 0}, EditingTemplates::PAGE_TILE_SIZE);
    GameObject* go = root->gameObject();
    // The negative margin makes the highlight larger than the tile, so a rim of it shows round the
    // background that is added after it.
    ui::Image* selected = Fill(Stretch("IMG_Selected", root, -16), Theme::kAccent, 30);
    selected->SetRaycastTarget(false);
    // Background and panels sit under this node, while the highlight and the remove button hang on
    // the root, so scaling the node leaves those two at their size.
    RectTransform* scale = Stretch("PNL_Scale", root);
    ui::Image* background = Fill(Stretch("IMG_Background", scale), Color::white(), 18);
    Fill(Stretch("PNL_Panels", scale), Color::white(), 0)
        ->SetSprite(LayoutIcon::Get(type, layout, EditingTemplates::PAGE_TILE_SIZE));
    auto* toggle = go->AddComponent<SmartToggle>();
    toggle->SetTargetGraphic(background);
    toggle->graphic = selected;
    // The off state is set without telling listeners, and the highlight's alpha is cleared by hand
    // to match it, so a new tile does not appear selected.
    toggle->SetIsOnWithoutNotify(false);
    selected->SetTint(Color(1, 1, 1, 0));
    toggle->SetSoundId(widgets::kClickSound);
    auto* lb = go->AddComponent<LayoutButton>();
    lb->layout = type;
    SmartButton* remove =
        widgets::Button("BTN_Remove", root, "", Icon("icon-trash"), {-10, -10}, {120, 120}, kRed, {1, 1});
    remove->gameObject()->SetActive(false);
    lb->m_RemoveButton = remove;
    return go;
}

// One template serves the small tiles of all layouts, so neither the layout nor the icon's picture
// is set here; both have to be filled in on the created tile. Page tiles differ: each has its own
// template with the layout built in.
GameObject* SmallTile() {
    RectTransform* root = Rect("TOGGLE_LayoutSmall", nullptr, {0, 0}, EditingTemplates::SMALL_TILE_SIZE);
    GameObject* go = root->gameObject();
    ui::Image* selected = Fill(Stretch("IMG_Selected", root, -10), Theme::kAccent, 22);
    selected->SetRaycastTarget(false);
    ui::Image* back = Fill(Stretch("IMG_Background", root), Theme::kPanel, 16);
    ui::Image* icon = Fill(Stretch("IMG_Icon", root, 8), Color::white(), 0);
    icon->SetRaycastTarget(false);
    auto* toggle = go->AddComponent<SmartToggle>();
    toggle->SetTargetGraphic(back);
    toggle->graphic = selected;
    toggle->m_Icon = icon;
    toggle->SetIsOnWithoutNotify(false);
    selected->SetTint(Color(1, 1, 1, 0));
    toggle->SetSoundId(widgets::kClickSound);
    go->AddComponent<LayoutButton>();
    return go;
}

GameObject* EditComicScreen() {
    GameObject* root = TemplateBuilder::Screen("SCREEN_EditComic", "Main");
    auto* screen = root->AddComponent<ScreenEditComic>();
    AnimatedScreenTransition::AddStandard(root);
    screen->m_MiniGestureRecognizer = root->AddComponent<MiniGestureRecognizer>();
    Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Background", t, 0, Theme::kBackground);

    // Swipes flip the pages; the scroll view only catches drags so that a swipe over a panel does not tap it.
    ui::ScrollRect* scrollRect = widgets::PageScroller(t);
    RectTransform* viewport = scrollRect->viewport.get();
    screen->m_ScrollRect = scrollRect;
    screen->m_ViewportContainer = viewport;
    screen->m_BottomBuffer = Rect("PNL_BottomBuffer", viewport, {0, 0}, {10, 10});

    // The four buttons on the right are 240 apart (360, 120, -120, -360), which leaves 40 between
    // sides of 200. Done takes the lowest place, so the column has no hole while it is hidden.
    const Vector2 side{200, 200};
    screen->m_BackBtn =
        widgets::Button("BTN_Back", t, "UI/SCREEN/Common/Back", Icon("icon-back"), {140, -140}, side, kRed, {0, 1});
    screen->m_EditLayoutButton = widgets::Button("BTN_EditLayout", t, "UI/SCREEN/EditComic/Layouts",
                                                 Icon("icon-layout"), {-140, 360}, side, Theme::kSecondary, {1, 0.5f});
    screen->m_MusicButton = widgets::Button("BTN_Music", t, "UI/SCREEN/EditComic/Music", Icon("icon-music"),
                                            {-140, 120}, side, Theme::kHighlight, {1, 0.5f});
    screen->m_PreviewComicButton = widgets::Button("BTN_PreviewComic", t, "UI/SCREEN/EditComic/Play", Icon("icon-play"),
                                                   {-140, -120}, side, Theme::kPrimary, {1, 0.5f});
    SmartButton* done = widgets::Button("BTN_Done", t, "UI/SCREEN/EditComic/Done", Icon("icon-check"), {-140, -360},
                                        side, kGreen, {1, 0.5f});
    done->gameObject()->SetActive(false);
    screen->m_DoneButton = done;
    // UndoRedo hands its buttons back through references to raw pointers, so locals receive them
    // before they go into the screen's fields.
    SmartButton* undo = nullptr;
    SmartButton* redo = nullptr;
    EditingTemplates::UndoRedo(t, {140, 0}, {0, 0.5f}, 200, undo, redo);
    screen->m_UndoButton = undo;
    screen->m_RedoButton = redo;
    // As a child of Done, the star shows only when both it and the button are active.
    ui::Image* check =
        TemplateBuilder::MakeImage("IMG_CheckBox", done->transform(), Icon("icon-star"), {-20, -20}, {70, 70}, {1, 1});
    check->SetRaycastTarget(false);
    check->gameObject()->SetActive(false);
    screen->m_CheckBox = check->gameObject();

    RectTransform* counter = TemplateBuilder::Panel("PNL_PageCounter", t, {150, 90}, {240, 110}, Theme::kPanel, {0, 0});
    counter->GetComponent<ui::Image>()->SetRaycastTarget(false);
    ui::TextBase* count = TemplateBuilder::Label("TXT_PageCount", counter, "1/1", {0, 0}, {220, 100}, 64, Theme::kInk);
    count->SetRaycastTarget(false);
    screen->m_PageCount = count;

    // The swipe hint: a hand moving towards the next page.
    screen->m_FTUE_Scroll = Hint("PNL_FTUE_Scroll", t, "hint-tap", {-420, -40}, 0, {1, 0.5f});
    // Hint returns a hidden object, so the arrow is switched on at once. It still stays out of
    // sight until its parent hint is shown, and then one switch shows both.
    Hint("PNL_Arrow", screen->m_FTUE_Scroll->transform(), "hint-arrow", {-190, 0}, 180, {0.5f, 0.5f})->SetActive(true);
    return root;
}

GameObject* EditLayoutScreen() {
    GameObject* root = TemplateBuilder::Screen("SCREEN_EditLayout", "Main");
    auto* screen = root->AddComponent<ScreenEditLayout>();
    AnimatedScreenTransition::AddStandard(root);
    screen->layoutMap = ContentCatalogues::Shared().layouts;
    Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Background", t, 0, Theme::kBackground);
    widgets::Localized(TemplateBuilder::Label("TXT_Title", t, "", {0, -110}, {1000, 120}, Theme::kTitleSize,
                                              Theme::kInk, false, {0.5f, 1}),
                       "UI/SCREEN/Layout/Title")
        ->SetRaycastTarget(false);

    const Vector2 side{200, 200};
    SmartButton* back =
        widgets::Button("BTN_Back", t, "UI/SCREEN/Common/Back", Icon("icon-back"), {140, -140}, side, kRed, {0, 1});
    // The red and green back buttons share one position and size, so only one of them should be
    // active at a time; red is the one shown first.
    screen->m_BackBtn = back;
    screen->m_BackRed = back->gameObject();
    screen->m_BackGreen = widgets::Button("BTN_BackGreen", t, "UI/SCREEN/Common/Back", Icon("icon-back"), {140, -140},
                                          side, kGreen, {0, 1});
    screen->m_BackGreen->gameObject()->SetActive(false);
    screen->m_Confirm = widgets::Button("BTN_Confirm", t, "UI/SCREEN/Common/OK", Icon("icon-check"), {-140, -140}, side,
                                        kGreen, {1, 1});
    screen->m_FTUE_Checkbox = Hint("PNL_FTUE_Checkbox", t, "hint-arrow", {-330, -230}, 0, {1, 1});

    // The page tiles, centred in the upper part; the list of layouts slides in below them.
    RectTransform* pages = Rect("PNL_CurrentLayoutContainer", t, {0, 0}, {0, 0});
    // The row's size comes from the anchors: in a parent 1000 high it spans 300 to 840 before the
    // offsets. The bottom offset starts at the value for the hidden list and has to change
    // together with the list's position.
    pages->SetAnchors({0, 0.3f}, {1, 0.84f});
    pages->SetOffsetMin({0, ScreenEditLayout::LIST_HIDDEN_OFFSET});
    pages->SetOffsetMax({0, 0});
    auto* row = pages->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    row->m_Spacing = 56;
    row->m_ChildAlignment = ui::TextAnchor::MiddleCenter;
    // With control and expansion off, the group only places its children, and tiles keep the size
    // their template gave them.
    row->m_ChildControlWidth = false;
    row->m_ChildControlHeight = false;
    row->m_ChildForceExpandWidth = false;
    row->m_ChildForceExpandHeight = false;
    screen->m_CurrentLayoutContainer = pages;
    // The button is a child of the row, so the group places it among the page tiles and its own
    // position of zero does not matter. It has a page tile's size to fit in with them.
    SmartButton* add = widgets::Button("BTN_AddLayout", pages, "UI/SCREEN/Layout/AddPage", Icon("icon-page-add"),
                                       {0, 0}, EditingTemplates::PAGE_TILE_SIZE, Theme::kSecondary, {0.5f, 0.5f});
    screen->m_AddLayoutButton = add;
    GameObject* addHint = Hint("PNL_FTUE_AddLayout", add->transform(), "hint-tap", {120, 190}, 0, {0.5f, 0.5f});
    screen->m_FTUE_AddLayout = addHint;

    // Starts off screen: the pivot is at the bottom edge, so a position of -460 and a height of
    // 400 put the top edge at -60, below the bottom of the screen.
    RectTransform* list = Rect("PNL_LayoutList", t, {0, -460}, {0, 400}, {0.5f, 0});
    list->SetAnchors({0, 0}, {1, 0});
    list->SetPivot({0.5f, 0});
    // Set after the anchors because the size is relative to them: with anchors from 0 to 1 across,
    // a width of 0 means the full width of the parent.
    list->SetSizeDelta({0, 400});
    Fill(list, Theme::kPanel, 0);
    screen->m_LayoutList = list;
    ui::ScrollRect* tiles = TemplateBuilder::ScrollList("PNL_SmallLayouts", list, {0, 0}, {0, 0}, false);
    auto* tilesRect = static_cast<RectTransform*>(tiles->transform());
    tilesRect->SetAnchors({0, 0}, {1, 1});
    // On stretched anchors a negative size makes the scroll area 60 smaller than the panel in both
    // directions.
    tilesRect->SetSizeDelta({-60, -60});
    screen->m_SmallLayoutContainer = tiles->content.get();
    if (auto* group = tiles->content->GetComponent<ui::HorizontalLayoutGroup>()) {
        group->m_Spacing = 40;
        group->m_Padding = {30, 30, 0, 0};
        group->m_ChildAlignment = ui::TextAnchor::MiddleLeft;
        group->m_ChildControlHeight = false;
        group->m_ChildForceExpandHeight = false;
    }
    screen->m_LayoutToggleSmall = engine::Resources::Load<GameObject>(EditingTemplates::SMALL_LAYOUT_TILE);
    return root;
}

GameObject* DeleteLayoutPopup() {
    GameObject* root = TemplateBuilder::Screen("POPUP_DeleteLayout", "Popup");
    auto* popup = root->AddComponent<PopupDeleteLayout>();
    AnimatedScreenTransition::AddStandard(root);
    Transform* t = root->transform();
    // The dimming layer covers the whole screen and keeps its raycasts on, so taps beside the
    // dialog do not reach the screen behind. It is added before the dialog in order to lie beneath
    // it.
    Fill(Stretch("PNL_Blocker", t), Color(Theme::kInk.r, Theme::kInk.g, Theme::kInk.b, 0.55f), 0);
    RectTransform* dialog = TemplateBuilder::Panel("PNL_Dialog", t, {0, 0}, {1000, 660});
    TemplateBuilder::MakeImage("IMG_Icon", dialog, Icon("icon-trash"), {0, 200}, {180, 180})->SetRaycastTarget(false);
    // The text is left blank for the popup component to fill in through this field.
    popup->m_Description = TemplateBuilder::Label("TXT_Description", dialog, "", {0, 30}, {900, 130},
                                                  Theme::kTitleSize * 0.7f, Theme::kInk);
    popup->m_CancelButton = widgets::Button("BTN_Cancel", dialog, "UI/SCREEN/Delete/No", Icon("icon-cross"),
                                            {-220, -180}, {300, 200}, Theme::kSecondary, {0.5f, 0.5f});
    popup->m_DeleteButton = widgets::Button("BTN_Delete", dialog, "UI/SCREEN/Layout/DeletePage", Icon("icon-trash"),
                                            {220, -180}, {300, 200}, kRed, {0.5f, 0.5f});
    return root;
}

}  // namespace

void EditingTemplates::UndoRedo(Transform* parent, Vector2 centre, Vector2 anchor, float side, SmartButton*& undo,
                                SmartButton*& redo) {
    constexpr Color kPurple{0.565f, 0.42f, 0.89f, 1};
    // Each button is moved 0.6 of a side from the centre, undo up and redo down. With a side of
    // 200 that is 120 each way, so the centres are 240 apart and 40 stays free between the
    // buttons.
    const float gap = side * 0.6f;
    undo = widgets::Button("BTN_Undo", parent, "UI/SCREEN/EditComic/Undo", Icon("icon-undo"),
                           {centre.x, centre.y + gap}, {side, side}, kPurple, anchor);
    redo = widgets::Button("BTN_Redo", parent, "UI/SCREEN/EditComic/Redo", Icon("icon-redo"),
                           {centre.x, centre.y - gap}, {side, side}, kPurple, anchor);
    for (SmartButton* button : {undo, redo}) {
        // Only an Image has a corner radius, so a button with another kind of target graphic keeps
        // its shape. Half a side turns the square into a circle.
        if (auto* round = dynamic_cast<ui::Image*>(button->GetTargetGraphic()))
            round->cornerRadius = side * 0.5f;
    }
}

// Passes builder functions, not finished objects. The tile names come from the catalogue given
// here, so it must have its layouts loaded before this call.
void EditingTemplates::Register(const ContentCatalogues& catalogues) {
    engine::Resources::RegisterTemplate("SCREEN_EditComic", EditComicScreen);
    engine::Resources::RegisterTemplate("SCREEN_EditLayout", EditLayoutScreen);
    engine::Resources::RegisterTemplate("POPUP_DeleteLayout", DeleteLayoutPopup);
    engine::Resources::RegisterTemplate(SMALL_LAYOUT_TILE, SmallTile);
    // Held as a shared pointer and copied into each tile builder below, which keeps the map alive
    // for as long as the builders exist.
    const std::shared_ptr<ComicLayoutMap> layouts = catalogues.layouts;
    for (EComicLayouts type : engine::Enum<EComicLayouts>::Values()) {
        const ComicLayout& layout = (*layouts)[type];
        // A layout without a large tile name gets no page tile template.
        if (layout.UI_NewLarge.empty())
            continue;
        // The builder captures the type and looks the layout up again when it runs, instead of
        // holding on to the loop's reference. A tile therefore shows the map's contents at the
        // time it is built.
        engine::Resources::RegisterTemplate(layout.UI_NewLarge,
                                            [layouts, type] { return PageTile(type, (*layouts)[type]); });
    }
}
