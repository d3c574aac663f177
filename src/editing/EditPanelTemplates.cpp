/*
 * Builds the panel editor popup in code: its object tree, the components on it and the references
 * that ScreenEditPanel works with. Register ties BuildEditPanel to the popup's resource path.
 * BuildEditPanel lays out the picture area, the tool bar and the drawers, storing parts in the
 * screen's fields as it goes, then calls BuildTemplates for the tiles that serve as patterns for
 * stickers, sounds, filters and colours. Small helpers such as Tile, Drawer and Row give these
 * parts a common look. Creation order matters, because later siblings are drawn over earlier ones.
 */
#include "editing/EditPanelTemplates.h"

#include "editing/EditingTemplates.h"
#include "editing/ScreenEditPanel.h"
#include "platform/animation/ControllerBuilder.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Shader.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/Theme.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/PanelShape.h"
#include "screens/AnimatedScreenTransition.h"
#include "widgets/Palette.h"
#include "widgets/TemplateParts.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ui::RectTransform;
using ui::TemplateBuilder;
using ui::Theme;

namespace {

using widgets::kDeepDim;
using widgets::kRed;
constexpr float kDrawerHeight = 330;
// Width kept free at the right edge for the tool bar. Half of it, 150, is the shift to the left
// that centres the title and the drawers in the space that remains.
constexpr float kToolColumn = 300;

using widgets::Fill;
using widgets::Icon;
using widgets::Rect;
using widgets::Stretch;

// Makes a text that lets taps through to the tile or box under it. With an empty term the text
// starts blank and is not localized, which suits captions that are filled in later; `plain` is
// handed on to the label.
ui::TextBase* Caption(const std::string& name, Transform* parent, const std::string& term, Vector2 position,
                      Vector2 size, float fontSize, bool plain = false) {
    ui::TextBase* text = TemplateBuilder::Label(name, parent, "", position, size, fontSize, Theme::kInk, plain);
    text->SetRaycastTarget(false);
    if (!term.empty())
        widgets::Localized(text, term);
    return text;
}

// A drawer tile: a rounded cream card with a highlight ring while on, the smart toggle, and an animator
// carrying "Selected" and "State" (1 = locked look).
SmartToggle* Tile(const std::string& name, Transform* parent, Vector2 size) {
    RectTransform* root = Rect(name, parent, {0, 0}, size);
    // The ring is made before the background and reaches 10 units past the tile on each side, so
    // only its rim shows around the card.
    ui::Image* ring = Fill(Stretch("IMG_Selected", root, -10), Theme::kAccent, Theme::kButtonRadius + 8);
    ring->SetRaycastTarget(false);
    ui::Image* back = Fill(Stretch("IMG_Background", root), Color::white(), Theme::kButtonRadius);
    auto* toggle = root->gameObject()->AddComponent<SmartToggle>();
    toggle->SetTargetGraphic(back);
    toggle->graphic = ring;
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetSoundId(widgets::kClickSound);
    // Built on the first call only, so all tiles are given the same controller while each has its
    // own animator.
    static const animation::ControllerPtr controller =
        animation::ControllerBuilder("DrawerTile").Bool("Selected").Int("State").State("Idle").Build();
    root->gameObject()->AddComponent<animation::Animator>()->SetController(controller);
    return toggle;
}

// Makes a lock picture that starts hidden and takes no taps, so the tile under it still gets them.
// The caller keeps the returned object to switch the lock on and off.
GameObject* Padlock(Transform* parent, float side) {
    ui::Image* lock = TemplateBuilder::MakeImage("IMG_Lock", parent, Icon("icon-lock"), {0, 0}, {side, side});
    lock->SetRaycastTarget(false);
    lock->preserveAspect = true;
    lock->gameObject()->SetActive(false);
    return lock->gameObject();
}

// A drawer: a cream tray along the bottom edge, hidden below it until its state is set.
RectTransform* Drawer(const std::string& name, Transform* parent) {
    RectTransform* rt = Rect(name, parent, {-kToolColumn * 0.5f, -kDrawerHeight}, {0, kDrawerHeight}, {0.5f, 0});
    rt->SetAnchors({0, 0}, {1, 0});
    // The anchors now span the parent's width, so this width is relative to it: a parent W wide
    // gives a tray of W - 360. Shifted left by 150, the tray leaves 30 units at the left and 330
    // at the right, which is the tool column plus the same margin.
    rt->SetSizeDelta({-kToolColumn - 60, kDrawerHeight});
    Fill(rt, Theme::kPanel, Theme::kPanelRadius);
    rt->gameObject()->SetActive(false);
    return rt;
}

// A horizontal scrolling row filling a drawer; returns its content.
RectTransform* Row(const std::string& name, RectTransform* drawer, ui::ScrollRect** scroll = nullptr) {
    ui::ScrollRect* list = TemplateBuilder::ScrollList(name, drawer, {0, 0}, {0, 0}, false);
    auto* rt = static_cast<RectTransform*>(list->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    // The list fills the drawer less 20 units at each side and 15 at the top and bottom. A drawer
    // of 330 gives a row of 300, so the tallest tiles, at 260, fit. Raise kDrawerHeight before
    // making tiles much taller.
    rt->SetSizeDelta({-40, -30});
    if (auto* group = list->content->GetComponent<ui::HorizontalLayoutGroup>()) {
        group->m_Spacing = 30;
        group->m_Padding = {20, 20, 0, 0};
        group->m_ChildAlignment = ui::TextAnchor::MiddleLeft;
        // The group only places the tiles and leaves their sizes alone, so each keeps the width
        // and height that Tile was given.
        group->m_ChildControlHeight = false;
        group->m_ChildForceExpandHeight = false;
        group->m_ChildControlWidth = false;
        group->m_ChildForceExpandWidth = false;
    }
    // The scroll view is handed out only on request; the sound drawer is the one caller that needs
    // it besides the content.
    if (scroll)
        *scroll = list;
    return list->content.get();
}

// A tile with an icon and a caption under it.
SmartToggle* IconTile(const std::string& name, Transform* parent, const std::string& icon, const std::string& term) {
    SmartToggle* toggle = Tile(name, parent, {230, 260});
    ui::Image* image = TemplateBuilder::MakeImage("IMG_Icon", toggle->transform(), Icon(icon), {0, 30}, {150, 150});
    image->preserveAspect = true;
    image->SetRaycastTarget(false);
    toggle->m_Icon = image;
    // The caption is made even for an empty term, as on the tiles for no sound, no filter and no
    // sticker; there it is left blank.
    Caption("TXT_Label", toggle->transform(), term, {0, -90}, {220, 60}, Theme::kButtonLabelSize * 0.8f);
    return toggle;
}

// Makes one pattern tile of each kind under `holder` and stores it on the screen. The references
// set on a tile point to its own children, so a tile can be handled as one self-contained unit.
void BuildTemplates(ScreenEditPanel* screen, Transform* holder) {
    SmartToggle* sticker = Tile("TOGGLE_StickerButton", holder, {240, 240});
    auto* stickerButton = sticker->gameObject()->AddComponent<StickerButton>();
    ui::Image* picture = TemplateBuilder::MakeImage("IMG_Icon", sticker->transform(), nullptr, {0, 0}, {200, 200});
    picture->preserveAspect = true;
    picture->SetRaycastTarget(false);
    stickerButton->m_Icon = picture;
    // Made after the picture, so that the lock is drawn on top of it.
    stickerButton->m_Lock = Padlock(sticker->transform(), 120);
    screen->m_StickerButtonTemplate = stickerButton;

    SmartToggle* sound = Tile("TOGGLE_SoundButton", holder, {300, 240});
    auto* soundButton = sound->gameObject()->AddComponent<PanelSoundButton>();
    TemplateBuilder::MakeImage("IMG_Icon", sound->transform(), Icon("icon-speaker"), {0, 40}, {120, 120})
        ->SetRaycastTarget(false);
    soundButton->textField = Caption("TXT_Label", sound->transform(), "", {0, -70}, {280, 90}, 38);
    soundButton->m_Lock = Padlock(sound->transform(), 110);
    screen->m_SoundButtonTemplate = soundButton;

    SmartToggle* filter = Tile("TOGGLE_FilterButton", holder, {320, 260});
    auto* filterButton = filter->gameObject()->AddComponent<FilterButton>();
    RectTransform* frame = Rect("PNL_Preview", filter->transform(), {0, 30}, {280, 158});
    Fill(frame, Color::white(), 16)->SetRaycastTarget(false);
    // The mask clips the preview to the rounded card and keeps the white card itself visible
    // behind it. The card is close to 16:9, since 280 * 9 / 16 is 157.5.
    frame->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = true;
    RectTransform* previewRect = Stretch("IMG_Preview", frame);
    auto* preview = previewRect->gameObject()->AddComponent<ui::RawImage>();
    preview->SetRaycastTarget(false);
    auto* fitter = previewRect->gameObject()->AddComponent<ui::AspectRatioFitter>();
    fitter->SetAspectRatio(16.0f / 9.0f);
    // The preview grows until it covers the whole card, and the mask cuts off what sticks out, so
    // a picture of another shape leaves no empty bars.
    fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    filterButton->m_Icon = preview;
    filterButton->m_Text = Caption("TXT_Label", filter->transform(), "", {0, -95}, {300, 60}, 38);
    screen->m_FilterButtonTemplate = filterButton;

    SmartToggle* color = Tile("TOGGLE_ColorButton", holder, {200, 200});
    auto* colorButton = color->gameObject()->AddComponent<ColorButton>();
    colorButton->image = Fill(Stretch("IMG_Main", color->transform(), 20), Color::white(), Theme::kButtonRadius - 10);
    colorButton->image->SetRaycastTarget(false);
    RectTransform* band = Rect("IMG_Secondary", color->transform(), {0, 40}, {0, 50}, {0.5f, 0});
    band->SetAnchors({0, 0}, {1, 0});
    // The band is 60 units narrower than the tile: 140 on a tile of 200. The main colour is 160
    // wide there, so 10 units of it stay visible on either side of the band.
    band->SetSizeDelta({-60, 50});
    colorButton->secondaryImage = Fill(band, Color::white(), 12);
    colorButton->secondaryImage->SetRaycastTarget(false);
    // The three references set on this tile are the ones that ColorButton::RemapReferences maps; a
    // further reference in that class needs its own line there.
    colorButton->smartToggle = color;
    screen->m_ColorButtonTemplate = colorButton;
}

// Assembles the popup from back to front: dim, catch-all button, picture, tool bar, drawers. A
// large decorative element added after the catch-all must have its raycast target off, or it
// swallows the taps that should close the drawers.
GameObject* BuildEditPanel() {
    GameObject* root = TemplateBuilder::Screen(EditPanelTemplates::kEditPanel, "Popup");
    auto* screen = root->AddComponent<ScreenEditPanel>();
    Transform* t = root->transform();
    Fill(Stretch("PNL_Dim", t), kDeepDim, 0)->SetRaycastTarget(false);
    RectTransform* content = Stretch("PNL_Content", t);

    // The catch-all behind everything: a tap that hits nothing else closes drawers and clears the selection.
    SmartButton* deselect =
        widgets::Button("BTN_DeselectAll", content, "", Icon(""), {0, 0}, {200, 200}, Color::clear(), {0.5f, 0.5f});
    // The helper makes a button of fixed size, so it is stretched here: anchors in the corners and
    // no size difference make it cover the whole content.
    auto* deselectRect = static_cast<RectTransform*>(deselect->transform());
    deselectRect->SetAnchors({0, 0}, {1, 1});
    deselectRect->SetSizeDelta({0, 0});
    // No icon is wanted on this invisible button, so the child that would hold it is hidden if the
    // helper made one.
    if (Transform* icon = deselect->transform()->Find("IMG_Icon"))
        icon->gameObject()->SetActive(false);
    // A tap on the background stays silent, as it is not meant to feel like pressing a button.
    deselect->SetSoundId("");
    screen->m_DeselectAll = deselect;

    screen->m_TitleText = TemplateBuilder::Label("TXT_Title", content, "", {-kToolColumn * 0.5f, -90}, {1100, 130},
                                                 Theme::kTitleSize, Theme::kLightText, false, {0.5f, 1});
    screen->m_TitleText->SetRaycastTarget(false);
    screen->m_BackBtn =
        widgets::Button("BTN_Back", content, "", Icon("icon-back"), {130, -130}, {180, 180}, kRed, {0, 1});
    // UndoRedo makes both buttons and hands them back through its last two arguments.
    SmartButton* undo = nullptr;
    SmartButton* redo = nullptr;
    EditingTemplates::UndoRedo(content, {130, 0}, {0, 0.5f}, 190, undo, redo);
    screen->m_UndoButton = undo;
    screen->m_RedoButton = redo;

    // The picture area: the panel's picture at the panel's own size, scaled up to fill the area.
    RectTransform* area = Rect("PNL_PictureArea", content, {-kToolColumn * 0.5f + 20, 10}, {1500, 1080});
    // The width is the tighter limit for this 16:9 picture: 1500 / 1280 is about 1.17, while 1080
    // / 720 is 1.5.
    RectTransform* picture = Rect("PNL_Picture", area, {0, 0}, {1280, 720});
    // The white frame is a sibling of the masked layer, not a child, so the mask does not cut off
    // the 10 units by which it sticks out.
    Fill(Stretch("IMG_Frame", picture, -10), Color::white(), 24)->SetRaycastTarget(false);
    RectTransform* layer = Stretch("MASK_EditLayer", picture);
    auto* shape = layer->gameObject()->AddComponent<PanelShape>();
    shape->SetColor(Color::white());
    shape->SetRaycastTarget(false);
    // What is placed in this layer is clipped to the panel's shape. The white shape itself stays
    // visible where no picture covers it.
    layer->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = true;
    RectTransform* snapshotRect = Stretch("IMG_Snapshot", layer);
    auto* snapshot = snapshotRect->gameObject()->AddComponent<ui::RawImage>();
    snapshot->SetRaycastTarget(false);
    // The snapshot gets a new material of its own, so that changing its filter settings does not
    // alter other images that use the same shader.
    snapshot->SetMaterial(engine::Object::New<graphics::Material>(graphics::Shader::kPanelFilter));
    auto* snapshotFitter = snapshotRect->gameObject()->AddComponent<ui::AspectRatioFitter>();
    snapshotFitter->SetAspectRatio(16.0f / 9.0f);
    snapshotFitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    screen->m_PictureTemplate = picture;
    screen->m_SnapshotImage = snapshot;

    // The cover's title band in the comic's colours, above the picture.
    RectTransform* cover = Rect("PNL_CoverOverlay", area, {0, -20}, {1100, 170}, {0.5f, 1});
    screen->m_CoverOverlay = cover;
    screen->m_CoverOverlayFrame = Fill(cover, Color::white(), 40);
    screen->m_CoverOverlayFrame->SetRaycastTarget(false);
    RectTransform* subtitle = Stretch("IMG_CoverSubtitleFrame", cover, 16);
    screen->m_CoverOverlaySubtitleFrame = Fill(subtitle, Color::white(), 30);
    screen->m_CoverOverlaySubtitleFrame->SetRaycastTarget(false);
    // Both title texts fill the same place, one per text path. The inner frame is 1068 by 138
    // after its inset of 16, so their 1000 by 130 fits inside.
    screen->_titleText = Caption("TXT_CoverTitle", subtitle, "", {0, 0}, {1000, 130}, 84);
    screen->_asianTitleText = Caption("TXT_CoverAsianTitle", subtitle, "", {0, 0}, {1000, 130}, 84, true);
    cover->gameObject()->SetActive(false);

    // A panel as full as a comic can keep: a note over the picture, for a moment.
    RectTransform* full = Rect("PNL_PanelFull", area, {0, 0}, {1000, 220});
    Fill(full, Theme::kPanel, Theme::kPanelRadius)->SetRaycastTarget(false);
    TemplateBuilder::MakeImage("IMG_Icon", full, Icon("icon-sticker"), {90, 0}, {150, 150}, {0, 0.5f})
        ->SetRaycastTarget(false);
    // Shifted to the right to leave room for the icon at the left edge of the note.
    Caption("TXT_PanelFull", full, "UI/SCREEN/EditPanel/PanelFull", {70, 0}, {780, 200}, Theme::kButtonLabelSize);
    full->gameObject()->SetActive(false);
    screen->m_PanelFull = full->gameObject();

    // Made after the picture and the cover band so that it lies over them. It starts hidden.
    SmartButton* remove =
        widgets::Button("BTN_Delete", area, "", Icon("icon-trash"), {-20, -20}, {160, 160}, kRed, {1, 1});
    remove->gameObject()->SetActive(false);
    screen->m_Delete = remove;

    // The tool bar down the right edge.
    struct Tool {
        const char* name;
        const char* term;
        const char* icon;
        Color color;
        // A pointer to a member of the screen, which lets the loop below store each button in its
        // own field. Such a field must be exactly an engine::Ref<SmartButton>.
        engine::Ref<SmartButton> ScreenEditPanel::*field;
    };
    const Tool tools[] = {
        {"BTN_Camera", "UI/SCREEN/EditPanel/Retake", "icon-camera", Theme::kSecondary,
         &ScreenEditPanel::m_CameraButton},
        {"BTN_Text", "UI/SCREEN/EditPanel/Title_Text", "icon-text", Theme::kPrimary, &ScreenEditPanel::m_TextButton},
        {"BTN_Sound", "UI/SCREEN/EditPanel/Title_Sound", "icon-sound", Theme::kHighlight,
         &ScreenEditPanel::m_SoundButton},
        {"BTN_Filter", "UI/SCREEN/EditPanel/Title_Filter", "icon-filter", Theme::kSecondary,
         &ScreenEditPanel::m_Filter},
        {"BTN_Sticker", "UI/SCREEN/EditPanel/Title_Sticker", "icon-sticker", Theme::kPrimary,
         &ScreenEditPanel::m_Sticker},
        {"BTN_Color", "UI/SCREEN/EditPanel/Title_Colors", "icon-palette", Theme::kHighlight,
         &ScreenEditPanel::m_ColorButton},
        {"BTN_Title", "UI/SCREEN/EditPanel/Title_Cover", "icon-pencil", Theme::kSecondary,
         &ScreenEditPanel::m_TitleButton},
    };
    // Seven buttons 200 apart run from 600 down to -600, centred on the middle of the edge, with
    // gaps of 10 between heights of 190. An eighth would end at -800, so the start would have to
    // move up to 700 to keep the column centred.
    float y = 600;
    for (const Tool& tool : tools) {
        screen->*tool.field = widgets::Button(tool.name, content, tool.term, Icon(tool.icon), {-150, y}, {230, 190},
                                              tool.color, {1, 0.5f});
        y -= 200;
    }

    // The drawers; index = drawer state.
    screen->m_Drawers.resize(7);
    // Six drawers are stored in the seven slots, so at least one slot stays empty and code that
    // walks m_Drawers must allow for it.
    RectTransform* text = Drawer("PNL_TextDrawer", content);
    RectTransform* kinds = Row("PNL_BubbleKinds", text);
    screen->m_SpeechBubbleButton =
        IconTile("TOGGLE_SpeechBubble", kinds, "icon-bubble-speech", "UI/SCREEN/EditPanel/Speech");
    screen->m_ThoughtBubbleButton =
        IconTile("TOGGLE_ThoughtBubble", kinds, "icon-bubble-thought", "UI/SCREEN/EditPanel/Thought");
    screen->m_NarationBubbleButton =
        IconTile("TOGGLE_NarationBubble", kinds, "icon-bubble-narration", "UI/SCREEN/EditPanel/Narration");
    screen->m_Drawers[ScreenEditPanel::Text] = text;

    RectTransform* sounds = Drawer("PNL_SoundDrawer", content);
    ui::ScrollRect* soundScroll = nullptr;
    RectTransform* soundRow = Row("PNL_Sound", sounds, &soundScroll);
    SmartToggle* noSound = IconTile("TOGGLE_NoSound", soundRow, "icon-mute", "");
    // The tile for no sound carries the same component as the other sound tiles, but its text
    // field and lock are not set here, unlike on the template. Code that goes through the sound
    // buttons must allow for that.
    noSound->gameObject()->AddComponent<PanelSoundButton>();
    screen->m_NoSoundButton = noSound;
    // The row already holds the tile for no sound as its first child, so tiles appended later line
    // up after it. The filter and sticker rows are set up the same way.
    screen->m_SoundButtonContainer = soundRow;
    screen->m_PNLSound = soundScroll;
    // The arrow belongs to the drawer and not to the scrolling row, so it stays at the right edge
    // while the tiles move.
    ui::Image* more = TemplateBuilder::MakeImage("IMG_FTUE_MoreSoundArrow", sounds, Icon("hint-arrow"), {-80, 0},
                                                 {140, 140}, {1, 0.5f});
    more->SetRaycastTarget(false);
    screen->m_FTUE_MoreSoundArrow = more->gameObject();
    screen->m_Drawers[ScreenEditPanel::Sound] = sounds;

    RectTransform* filters = Drawer("PNL_FilterDrawer", content);
    RectTransform* filterRow = Row("PNL_Filters", filters);
    screen->m_NoFilterButton = IconTile("TOGGLE_NoFilter", filterRow, "icon-no", "");
    screen->m_FilterButtonContainer = filterRow;
    screen->m_Drawers[ScreenEditPanel::Filter] = filters;

    RectTransform* stickers = Drawer("PNL_StickerDrawer", content);
    RectTransform* stickerRow = Row("PNL_Stickers", stickers);
    screen->m_NoStickerButton = IconTile("TOGGLE_NoSticker", stickerRow, "icon-no", "");
    screen->m_StickerButtonContainer = stickerRow;
    screen->m_Drawers[ScreenEditPanel::StickerDrawer] = stickers;

    // Text entry: one box per text path; the physical keyboard (or the IME) types into the active one.
    RectTransform* entry = Drawer("PNL_TextEntryDrawer", content);
    TemplateBuilder::MakeImage("IMG_Keyboard", entry, Icon("icon-pencil"), {110, 0}, {130, 130}, {0, 0.5f})
        ->SetRaycastTarget(false);
    // The first pass makes the box for rich text and the second the one for plain text. Both boxes
    // take the same place in the drawer.
    for (int plain = 0; plain < 2; ++plain) {
        RectTransform* box = Rect(plain ? "PNL_AsianInputField" : "PNL_TextInputField", entry, {-20, 0}, {0, 200});
        box->SetAnchors({0, 0.5f}, {1, 0.5f});
        // In a drawer W wide the box is W - 460, and with its shift of 20 it leaves 210 units at
        // the left for the pencil and 250 at the right for the play button.
        box->SetSizeDelta({-460, 200});
        ui::Image* back = Fill(box, Color::white(), Theme::kButtonRadius);
        // The typed text is made plain only for the plain input field, so that text and field are
        // of matching kinds; the hint below is the same in both boxes.
        ui::TextBase* typed = Caption("TXT_Typed", box, "", {0, 0}, {0, 0}, 64, plain == 1);
        auto* typedRect = static_cast<RectTransform*>(typed->transform());
        typedRect->SetAnchors({0, 0}, {1, 1});
        typedRect->SetSizeDelta({-60, -20});
        ui::TextBase* hint = Caption("TXT_Placeholder", box, "UI/SCREEN/EditPanel/TypeHere", {0, 0}, {0, 0}, 56);
        auto* hintRect = static_cast<RectTransform*>(hint->transform());
        hintRect->SetAnchors({0, 0}, {1, 1});
        hintRect->SetSizeDelta({-60, -20});
        // The ink colour at 40 percent opacity sets the hint apart from typed words.
        hint->SetColor(Color(Theme::kInk.r, Theme::kInk.g, Theme::kInk.b, 0.4f));
        // Each pass stores its field in a different member of the screen, while this base pointer
        // lets the set-up below serve both types.
        ui::InputFieldBase* field = nullptr;
        if (plain)
            field = screen->m_AsianInputField = box->gameObject()->AddComponent<ui::InputField>();
        else
            field = screen->m_TextInputField = box->gameObject()->AddComponent<ui::RichInputField>();
        field->SetTargetGraphic(back);
        field->SetTextComponent(typed);
        field->placeholder = hint;
        field->characterLimit = ScreenEditPanel::TEXT_LIMIT;
    }
    // Beside the box, a play button speaks the bubble's words.
    screen->m_SpeakText = widgets::Button("BTN_SpeakText", entry, "", Icon("icon-read-aloud"), {-115, 0}, {150, 150},
                                          Theme::kSecondary, {1, 0.5f});
    screen->m_Drawers[ScreenEditPanel::TextEntry] = entry;

    RectTransform* colors = Drawer("PNL_ColorDrawer", content);
    // This row starts empty: unlike sounds, filters and stickers, colours have no tile for
    // choosing none.
    screen->m_ColorButtonContainer = Row("PNL_Colors", colors);
    screen->m_Drawers[ScreenEditPanel::Colors] = colors;

    // The parameter names come from the screen's own constants, so the names declared here and
    // those the screen uses cannot drift apart.
    auto controller = animation::ControllerBuilder("EditPanelDrawers")
                          .Int(ScreenEditPanel::DRAWER_STATE)
                          .Int(ScreenEditPanel::TYPE)
                          .State("Drawers")
                          .Build();
    screen->m_DrawerState = content->gameObject()->AddComponent<animation::Animator>();
    screen->m_DrawerState->SetController(controller);

    GameObject* holder = GameObject::CreateWith<RectTransform>("PNL_Templates", t);
    BuildTemplates(screen, holder->transform());
    // Switching off the holder hides all the templates at once and leaves each tile's own active
    // flag on, so a copy placed in a drawer row needs no switching on.
    holder->SetActive(false);
    // The selection bubble is loaded by path instead of being built here, so it must be loadable
    // by the time this builder runs.
    screen->m_TextSelectionBubble = engine::Resources::Load<GameObject>(ComicTemplatePaths::SELECTION);

    animation::ScreenTransitionTiming timing;
    // This path must match the name given to the content above. The dim lies outside that object,
    // so it keeps its full size while the content scales.
    timing.scalePath = "PNL_Content";
    AnimatedScreenTransition::AddStandard(root, timing);
    return root;
}

}  // namespace

void EditPanelTemplates::Register() {
    // Only the builder function is handed over here, nothing is built yet. This has to run before
    // the popup is first loaded by its path.
    engine::Resources::RegisterTemplate(kEditPanel, BuildEditPanel);
}
