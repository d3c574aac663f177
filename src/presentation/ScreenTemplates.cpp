/*
 * Builds the hierarchies of the comic list, story choice, reader, preview and related popups in
 * code, and registers each builder under a name. A builder makes the root, adds the screen or
 * popup component, lays out the parts and stores references to them in that component's public
 * fields, so behaviour stays in the components and only layout and starting state are set here.
 * Things that are repeated at run time, such as comics, tracks, stories and deleted cards, are
 * built once as an inactive pattern under the root, outside the list they will fill. Creation
 * order matters throughout, because later siblings are drawn over earlier ones. Pictures and
 * labels laid over a button or toggle give up their raycasts, so that a tap reaches the graphic
 * beneath.
 */
#include "presentation/ScreenTemplates.h"

#include "comic/ContentCatalogues.h"
#include "editing/MiniGestureRecognizer.h"
#include "platform/engine/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Theme.h"
#include "presentation/ComicButton.h"
#include "presentation/ComicCoverButton.h"
#include "presentation/MusicButton.h"
#include "presentation/PopupDeleteComic.h"
#include "presentation/PopupPreview.h"
#include "presentation/PopupRecentlyDeleted.h"
#include "presentation/PopupSaveComic.h"
#include "presentation/PopupSaveFailed.h"
#include "presentation/ScreenEditComicMusic.h"
#include "presentation/ScreenMyComics.h"
#include "presentation/ScreenPreviewComic.h"
#include "presentation/ScreenSelectStory.h"
#include "presentation/ScreenViewComic.h"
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
// The height follows from the width: 300 / 516 is about 0.581, and 738 x 0.581 is about 429. The
// list's grid cell, the comic entry, the recently deleted tile and the cover in the restore bin
// share this size, so a change here also changes how many columns fit.
constexpr Vector2 kCover{300, 429};  // a thumbnail's 516 x 738 at the grid's scale
constexpr Vector2 kSide{200, 200};

using widgets::Dialog;
using widgets::Fill;
using widgets::Icon;
using widgets::Rect;
using widgets::Stretch;

// Ties a label to its translation term and stops it from catching taps. It returns the same label,
// so a call can wrap the creation of the label; that is why labels here are created with an empty
// text and get their words from the term.
ui::TextBase* Term(ui::TextBase* text, const std::string& term) {
    widgets::Localized(text, term)->SetRaycastTarget(false);
    return text;
}

// A screen title at the top centre, from a term.
void Title(Transform* t, const std::string& term) {
    Term(TemplateBuilder::Label("TXT_Title", t, "", {0, -120}, {1200, 140}, Theme::kTitleSize, Theme::kInk, false,
                                {0.5f, 1}),
         term);
}

// A large dialog over the dimmed screen, with a picture and a title (`titleWidth` wide) along its top.
RectTransform* TitledDialog(Transform* t, const std::string& pictureName, const std::string& icon,
                            const std::string& term, float titleWidth) {
    // The blocker comes first so that the dialog is drawn over it. Its raycasts stay on, unlike
    // those of the decorative fills, so taps beside the dialog end here and do not reach the
    // screen below.
    Fill(Stretch("PNL_Blocker", t), Color(Theme::kInk.r, Theme::kInk.g, Theme::kInk.b, 0.55f), 0);
    RectTransform* dialog = TemplateBuilder::Panel("PNL_Dialog", t, {0, -20}, {1780, 1160});
    // The picture moves left by half of what the title gains in width, which keeps it at the
    // title's left end: a width of 900 puts it at x = -430, a width of 700 at x = -330.
    TemplateBuilder::MakeImage(pictureName, dialog, Icon(icon), {20 - titleWidth * 0.5f, -100}, {120, 120}, {0.5f, 1})
        ->SetRaycastTarget(false);
    Term(TemplateBuilder::Label("TXT_Title", dialog, "", {60, -100}, {titleWidth, 130}, Theme::kTitleSize, Theme::kInk,
                                false, {0.5f, 1}),
         term);
    return dialog;
}

// Anchored to the top left corner of whatever it is given, here the root of a full screen. The
// dialogs make their own buttons instead, anchored to a corner of the dialog.
SmartButton* Back(Transform* t) {
    return widgets::Button("BTN_Back", t, "UI/SCREEN/Common/Back", Icon("icon-back"), {140, -140}, kSide, kRed, {0, 1});
}

// One comic of the list: a cover with a white frame, a highlight while selected and a draft badge.
GameObject* ComicEntry() {
    // Made without a parent; the caller attaches it. The root has the size of a grid cell, and
    // what should show outside the cell has to reach over its edge.
    RectTransform* root = Rect("TOGGLE_Comic", nullptr, {0, 0}, kCover);
    GameObject* go = root->gameObject();
    // The negative inset lets the highlight stand out 16 units on each side, as a rim around the
    // frame. Two highlighted neighbours would take 32 of the 40 units between columns, so a wider
    // rim needs a wider grid spacing. It is created before the cover so that it lies behind it.
    ui::Image* selected = Fill(Stretch("IMG_Selected", root, -16), Theme::kAccent, 30);
    selected->SetRaycastTarget(false);
    RectTransform* scale = Stretch("PNL_Scale", root);
    // The one graphic of the entry that keeps its raycasts: it is the toggle's target, and the
    // parts above it let taps through. The cover and the placeholder are inset by 14, which leaves
    // this white as the border.
    ui::Image* frame = Fill(Stretch("IMG_Frame", scale), Color::white(), 18);
    ui::Image* placeholder = Fill(Stretch("IMG_Placeholder", scale, 14), Color::white(), 8);
    placeholder->SetSprite(Icon("comic-placeholder"));
    placeholder->SetRaycastTarget(false);
    // Lies exactly over the placeholder, being created after it with the same inset. Keeping the
    // aspect means that a picture of other proportions is fitted into the 272 x 401 area, not
    // stretched.
    ui::Image* cover = Fill(Stretch("IMG_MyComic", scale, 14), Color::white(), 8);
    cover->SetRaycastTarget(false);
    cover->preserveAspect = true;
    RectTransform* badge = TemplateBuilder::Panel("IMG_Draft", root, {0, 40}, {240, 80}, Theme::kHighlight, {0.5f, 0});
    badge->GetComponent<ui::Image>()->SetRaycastTarget(false);
    Term(TemplateBuilder::Label("TXT_Draft", badge, "", {0, 0}, {230, 76}, Theme::kButtonLabelSize, Color::white()),
         "UI/SCREEN/MyComics/Draft");
    auto* toggle = go->AddComponent<SmartToggle>();
    toggle->SetTargetGraphic(frame);
    toggle->graphic = selected;
    toggle->SetIsOnWithoutNotify(false);
    // The toggle starts off, so its highlight starts fully transparent to match.
    selected->SetTint(Color(1, 1, 1, 0));
    toggle->SetSoundId("UIClick");
    auto* ccb = go->AddComponent<ComicCoverButton>();
    ccb->image = cover;
    ccb->m_DraftBadge = badge->gameObject();
    return go;
}

// The tile at the end of the comic list that opens the restore bin: the latest deleted covers fanned out, a bin
// and the words "Recently deleted".
SmartButton* RecentlyDeletedTile(Transform* grid, std::vector<engine::Ref<ui::Image>>& covers) {
    constexpr Color kBin{0.455f, 0.502f, 0.62f, 1};
    // The tile has the size of a comic cover so that it fills one cell of the same grid.
    SmartButton* tile = widgets::Button("BTN_RecentlyDeleted", grid, "UI/SCREEN/RecentlyDeleted/Title", Icon(""),
                                        {0, 0}, kCover, kBin, {0.5f, 0.5f});
    const float angles[] = {10, -6, 2};
    // Each cover sits 30 to the right of and 8 below the one before, at (-30, 90), (0, 82) and
    // (30, 74), and is turned by its own angle, so the third lies on top of the fan. They start
    // hidden and are handed out in this order, so fewer than three deleted comics need not leave
    // blank cards.
    for (int i = 0; i < 3; ++i) {
        ui::Image* cover = TemplateBuilder::MakeImage("IMG_Deleted" + std::to_string(i), tile->transform(), nullptr,
                                                      {-30.0f + 30.0f * float(i), 90.0f - 8.0f * float(i)}, {150, 214});
        cover->preserveAspect = true;
        cover->SetRaycastTarget(false);
        cover->transform()->SetLocalRotation(angles[i]);
        cover->gameObject()->SetActive(false);
        covers.emplace_back(cover);
    }
    // Created after the covers so that the bin is drawn in front of the fan.
    TemplateBuilder::MakeImage("IMG_Bin", tile->transform(), Icon("icon-trash"), {60, -70}, {110, 110})
        ->SetRaycastTarget(false);
    // The label was made with the button, before the covers and the bin, and would be drawn behind
    // them; moving it to the end of the siblings brings it to the front. It is found by name, so
    // the name has to match the one the button helper gives its label.
    if (auto* label = static_cast<RectTransform*>(tile->transform()->Find("TXT_Label"))) {
        label->SetAnchoredPosition({0, -170});
        label->SetSizeDelta({kCover.x - 20, 80});
        label->SetAsLastSibling();
    }
    tile->gameObject()->SetActive(false);
    return tile;
}

// Builds the comic list: a scrolling grid, a message for the empty list and a column of actions
// for the selected comic. The message, the actions and the recently deleted tile start hidden, so
// the screen component decides which of them to show.
GameObject* MyStoriesScreen() {
    GameObject* root = TemplateBuilder::Screen("SCREEN_MyStories", "Main");
    auto* screen = root->AddComponent<ScreenMyComics>();
    AnimatedScreenTransition::AddStandard(root);
    Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Background", t, 0, Theme::kBackground);
    Title(t, "UI/SCREEN/MyComics/Title");
    screen->m_BackButton = Back(t);

    // The grid fills the left part; the selection's title and actions stand in a column on the right.
    ui::ScrollRect* scroll = TemplateBuilder::ScrollList("PNL_Comics", t, {0, 0}, {0, 0}, true);
    auto* scrollRect = static_cast<RectTransform*>(scroll->transform());
    // Stretching the anchors makes the offsets below act as margins, replacing the zero position
    // and size passed above: 60 on the left, 40 at the bottom, 560 on the right for the action
    // column and 260 at the top for the title and the back button.
    scrollRect->SetAnchors({0, 0}, {1, 1});
    scrollRect->SetOffsetMin({60, 40});
    scrollRect->SetOffsetMax({-560, -260});
    screen->m_ScrollRect = scroll;
    Transform* content = scroll->content.get();
    // The list comes with a layout group of its own, and two layout groups on one object would
    // fight over the same children. It has to be gone before the grid is added on the next lines,
    // hence the immediate destruction.
    if (auto* column = content->GetComponent<ui::LayoutGroup>())
        engine::Object::DestroyImmediate(column);
    auto* grid = content->gameObject()->AddComponent<ui::GridLayoutGroup>();
    // As many columns as the width holds: four at 4:3, six at 16:9.
    grid->m_CellSize = kCover;
    // With the side padding of 30 each, four columns need 4 x 300 + 3 x 40 + 60 = 1380 units and
    // six need 2060. Widening the cells, the gaps or the action column can therefore cost a
    // column.
    grid->m_Spacing = {40, 70};
    grid->m_Padding = {30, 30, 40, 40};
    grid->m_Constraint = ui::GridLayoutGroup::Constraint::Flexible;
    grid->m_ChildAlignment = ui::TextAnchor::UpperCenter;
    screen->m_Container = content;
    // The pattern for the comics hangs under the screen's root and not in the grid, so the
    // container never has a cell taken up by it. It stays inactive; copies have to be activated.
    GameObject* entry = ComicEntry();
    entry->transform()->SetParent(t, false);
    entry->SetActive(false);
    screen->m_ComicTemplate = entry->GetComponent<SmartToggle>();
    // This tile, unlike the comic pattern, is a real child of the grid from the start. Comics
    // appended later come after it, so it has to be moved to the end again to stay the last tile.
    // The call also fills the screen's list of covers.
    screen->m_RecentlyDeleted = RecentlyDeletedTile(content, screen->m_DeletedCovers);

    // The shift of -250 centres the message over the grid and not over the screen: the margins are
    // 60 on the left and 560 on the right, and (60 - 560) / 2 = -250.
    ui::TextBase* empty =
        TemplateBuilder::Label("TXT_Empty", t, "", {-250, -40}, {1200, 200}, Theme::kTitleSize * 0.7f, Theme::kInk);
    Term(empty, "UI/SCREEN/MyComics/Empty");
    empty->gameObject()->SetActive(false);
    screen->m_Empty = empty->gameObject();

    RectTransform* actions =
        TemplateBuilder::Panel("PNL_Actions", t, {-270, -60}, {480, 1240}, Theme::kPanel, {1, 0.5f});
    // The two title labels take up the same rectangle and differ in their last flag. Only one of
    // them may show text at a time, or the two would be drawn over each other. Neither gets a
    // term, since the text depends on the selected comic.
    screen->m_ComicTitle = TemplateBuilder::Label("TXT_ComicTitle", actions, "", {0, 520}, {440, 170},
                                                  Theme::kButtonLabelSize * 1.3f, Theme::kInk);
    screen->m_ComicAsianTitle = TemplateBuilder::Label("TXT_ComicAsianTitle", actions, "", {0, 520}, {440, 170},
                                                       Theme::kButtonLabelSize * 1.3f, Theme::kInk, true);
    // The five buttons are placed by hand, 195 apart from y = 330 down to -450. At a height of 170
    // that leaves gaps of 25, so a taller button or a sixth one means moving the others.
    const Vector2 big{380, 170};
    screen->m_PlayVideo = widgets::Button("BTN_Read", actions, "UI/SCREEN/MyComics/Read", Icon("icon-read"), {0, 330},
                                          big, Theme::kSecondary, {0.5f, 0.5f});
    screen->m_EditButton = widgets::Button("BTN_Edit", actions, "UI/SCREEN/MyComics/Edit", Icon("icon-pencil"),
                                           {0, 135}, big, Theme::kPrimary, {0.5f, 0.5f});
    screen->m_SaveButton = widgets::Button("BTN_Save", actions, "UI/SCREEN/MyComics/Video", Icon("icon-video"),
                                           {0, -60}, big, Theme::kHighlight, {0.5f, 0.5f});
    screen->m_PrintButton = widgets::Button("BTN_Print", actions, "UI/SCREEN/MyComics/Print", Icon("icon-print"),
                                            {0, -255}, big, kGreen, {0.5f, 0.5f});
    screen->m_DeleteButton = widgets::Button("BTN_Delete", actions, "UI/SCREEN/MyComics/Delete", Icon("icon-trash"),
                                             {0, -450}, big, kRed, {0.5f, 0.5f});
    // Hidden as a whole until there is a comic for the actions to work on.
    actions->gameObject()->SetActive(false);
    screen->m_Actions = actions->gameObject();
    return root;
}

// Builds the question asked about keeping a comic, with three ways out: throw away, go back, or
// save. The middle button allows leaving the question without deciding.
GameObject* SaveComicPopup() {
    GameObject* root = TemplateBuilder::Screen("POPUP_SaveComic", "Popup");
    auto* popup = root->AddComponent<PopupSaveComic>();
    AnimatedScreenTransition::AddStandard(root);
    // The dialog helper creates the label and hands it back through this variable, so the term can
    // be set only after that call.
    ui::TextBase* question = nullptr;
    RectTransform* dialog = Dialog(root->transform(), "icon-save", question);
    Term(question, "UI/SCREEN/Save/Question");
    // At a width of 330 and 370 between centres, the three buttons keep gaps of 40.
    const Vector2 size{330, 210};
    popup->m_NoBtn = widgets::Button("BTN_No", dialog, "UI/SCREEN/Save/No", Icon("icon-trash"), {-370, -190}, size,
                                     kRed, {0.5f, 0.5f});
    popup->m_CancelBtn = widgets::Button("BTN_Cancel", dialog, "UI/SCREEN/Common/Back", Icon("icon-back"), {0, -190},
                                         size, Theme::kSecondary, {0.5f, 0.5f});
    popup->m_YesBtn = widgets::Button("BTN_Yes", dialog, "UI/SCREEN/Save/Yes", Icon("icon-save"), {370, -190}, size,
                                      kGreen, {0.5f, 0.5f});
    // Enter keeps the comic: a key pressed by mistake never throws a child's work away.
    popup->m_FirstSelected = popup->m_YesBtn;
    return root;
}

// The comic could not be saved: a save picture crossed out, what happened, and the two ways on.
GameObject* SaveFailedPopup() {
    GameObject* root = TemplateBuilder::Screen("POPUP_SaveFailed", "Popup");
    auto* popup = root->AddComponent<PopupSaveFailed>();
    AnimatedScreenTransition::AddStandard(root);
    ui::TextBase* title = nullptr;
    RectTransform* dialog = Dialog(root->transform(), "icon-save", title);
    // Created after the dialog's own save picture so that the cross is drawn over it.
    TemplateBuilder::MakeImage("IMG_NotSaved", dialog, Icon("icon-cross"), {80, 160}, {110, 110})
        ->SetRaycastTarget(false);
    Term(title, "UI/SCREEN/SaveFailed/Title");
    // Moves the headline to make room for the line of help below it, which stands at y = -75.
    static_cast<RectTransform*>(title->transform())->SetAnchoredPosition({0, 45});
    Term(TemplateBuilder::Label("TXT_Help", dialog, "", {0, -75}, {1100, 95}, Theme::kBodySize, Theme::kInk),
         "UI/SCREEN/SaveFailed/Help");
    const Vector2 size{400, 200};
    popup->m_KeepEditingBtn = widgets::Button("BTN_KeepEditing", dialog, "UI/SCREEN/SaveFailed/KeepEditing",
                                              Icon("icon-pencil"), {-240, -235}, size, Theme::kSecondary, {0.5f, 0.5f});
    popup->m_RetryBtn = widgets::Button("BTN_Retry", dialog, "UI/SCREEN/SaveFailed/Retry", Icon("icon-save"),
                                        {240, -235}, size, kGreen, {0.5f, 0.5f});
    return root;
}

// Builds the confirmation for deleting. The red button deletes; the way back stands on the left in
// the calmer colour, with a gap of 150 between the two (480 between centres, 330 wide) that makes
// a slip less likely.
GameObject* DeleteComicPopup() {
    GameObject* root = TemplateBuilder::Screen("POPUP_DeleteComic", "Popup");
    auto* popup = root->AddComponent<PopupDeleteComic>();
    AnimatedScreenTransition::AddStandard(root);
    ui::TextBase* title = nullptr;
    RectTransform* dialog = Dialog(root->transform(), "icon-trash", title);
    // The headline gets no term here. The popup component holds the label and can write a text
    // that depends on the comic.
    popup->m_Description = title;
    // The question says where a deleted comic waits, so that deleting by mistake is no loss: two lines of it, with
    // room between them and the buttons.
    dialog->SetSizeDelta({1200, 790});
    Term(TemplateBuilder::Label("TXT_Question", dialog, "", {0, -75}, {1100, 110}, Theme::kBodySize, Theme::kInk),
         "UI/SCREEN/Delete/Question");
    const Vector2 size{330, 190};
    popup->m_CancelButton = widgets::Button("BTN_Cancel", dialog, "UI/SCREEN/Delete/No", Icon("icon-back"),
                                            {-240, -270}, size, Theme::kSecondary, {0.5f, 0.5f});
    popup->m_DeleteButton = widgets::Button("BTN_Delete", dialog, "UI/SCREEN/Delete/Yes", Icon("icon-trash"),
                                            {240, -270}, size, kRed, {0.5f, 0.5f});
    return root;
}

// A comic in the restore bin: its cover, its title and the button that brings it back.
GameObject* DeletedCard() {
    // The card has no component that keeps references to its parts, so the popup can get at the
    // cover, the title and the restore button only through the hierarchy. Treat their names and
    // nesting as part of the contract with the popup.
    RectTransform* root = Rect("PNL_Deleted", nullptr, {0, 0}, {360, 720});
    Fill(root, Color::white(), 30)->SetRaycastTarget(false);
    ui::Image* cover = TemplateBuilder::MakeImage("IMG_Cover", root, nullptr, {0, 90}, kCover);
    cover->preserveAspect = true;
    cover->SetRaycastTarget(false);
    TemplateBuilder::Label("TXT_Title", root, "", {0, -185}, {340, 70}, Theme::kButtonLabelSize, Theme::kInk)
        ->SetRaycastTarget(false);
    widgets::Button("BTN_Restore", root, "UI/SCREEN/RecentlyDeleted/Restore", Icon("icon-reset"), {0, -280}, {320, 140},
                    kGreen, {0.5f, 0.5f});
    return root->gameObject();
}

// Builds the restore bin: a dialog with one sideways scrolling row, filled at run time from the
// card pattern.
GameObject* RecentlyDeletedPopup() {
    GameObject* root = TemplateBuilder::Screen("POPUP_RecentlyDeleted", "Popup");
    auto* popup = root->AddComponent<PopupRecentlyDeleted>();
    AnimatedScreenTransition::AddStandard(root);
    Transform* t = root->transform();
    RectTransform* dialog = TitledDialog(t, "IMG_Bin", "icon-trash", "UI/SCREEN/RecentlyDeleted/Title", 900);
    popup->m_CloseButton = widgets::Button("BTN_Back", dialog, "UI/SCREEN/Common/Back", Icon("icon-back"), {130, -130},
                                           {200, 200}, kRed, {0, 1});
    ui::ScrollRect* row = TemplateBuilder::ScrollList("PNL_Deleted", dialog, {0, -110}, {1700, 800}, false);
    // The row's layout group is kept and only adjusted, whereas the grids replace theirs. With
    // size control and forced expansion off, cards keep their 360 x 720 and are centred in the row
    // of 800, 40 units free above and below. Four cards take 4 x 360 + 3 x 50 + 60 = 1650 of the
    // 1700 units; from the fifth on the row has to scroll.
    if (auto* group = row->content->GetComponent<ui::HorizontalLayoutGroup>()) {
        group->m_Spacing = 50;
        group->m_Padding = {30, 30, 0, 0};
        group->m_ChildAlignment = ui::TextAnchor::MiddleCenter;
        group->m_ChildControlHeight = false;
        group->m_ChildForceExpandHeight = false;
        group->m_ChildControlWidth = false;
        group->m_ChildForceExpandWidth = false;
    }
    popup->m_Container = row->content.get();
    // Kept inactive under the root, so the row's container holds nothing but real cards.
    GameObject* card = DeletedCard();
    card->transform()->SetParent(t, false);
    card->SetActive(false);
    popup->m_CardTemplate = card;
    return root;
}

// Builds the reader: a page scroller over the whole screen, a back button and an arrow that hints
// at further pages. The pages are not made here; the screen gets the viewport as the place to put
// them.
GameObject* ReadComicScreen() {
    GameObject* root = TemplateBuilder::Screen("SCREEN_ReadComic", "Main");
    auto* screen = root->AddComponent<ScreenViewComic>();
    AnimatedScreenTransition::AddStandard(root);
    screen->m_MiniGestureRecognizer = root->AddComponent<MiniGestureRecognizer>();
    Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Background", t, 0, Theme::kBackground);
    // Swipes flip the pages; the scroll view itself does not follow drags.
    ui::ScrollRect* scrollRect = widgets::PageScroller(t);
    RectTransform* viewport = scrollRect->viewport.get();
    // Keeps a strip of 40 units free above and below the pages. The page is fitted to the window's
    // height, so these margins also affect how large it appears.
    viewport->SetOffsetMin({0, 40});
    viewport->SetOffsetMax({0, -40});
    screen->m_ScrollRect = scrollRect;
    screen->m_ViewportContainer = viewport;
    // Made after the scroller so that it lies above the pages and still receives its taps.
    screen->m_BackBtn = Back(t);
    // Anchored to the middle of the right edge. It starts visible, unlike the other hints made
    // here, and lets touches through, so a swipe that begins on it still counts.
    RectTransform* arrow = Rect("PNL_PageArrow", t, {-130, 0}, {190, 190}, {1, 0.5f});
    // A corner radius of half the side turns the square into a disc: 95 for 190 here, and likewise
    // 120 for 240 on the padlock and 70 for 140 on the scroll arrow.
    Fill(arrow, Theme::kAccent, 95)->SetRaycastTarget(false);
    TemplateBuilder::MakeImage("IMG_Arrow", arrow, Icon("icon-next"), {0, 0}, {130, 130})->SetRaycastTarget(false);
    screen->m_PageArrow = arrow->gameObject();
    return root;
}

// A plain dark surface on the layer called "Back". It uses the base screen directly, as it has no
// behaviour of its own, and gets no transition.
GameObject* BackdropScreen() {
    GameObject* root = TemplateBuilder::Screen("SCREEN_Backdrop", "Back");
    root->AddComponent<BaseScreen>();
    TemplateBuilder::StretchPanel("PNL_Background", root->transform(), 0, Theme::kInk);
    return root;
}

// Only the component and the transition are set up here; no background, button or other visible
// part belongs to the template.
GameObject* AnimationScreen() {
    GameObject* root = TemplateBuilder::Screen("SCREEN_Animation", "Main");
    root->AddComponent<ScreenPreviewComic>();
    AnimatedScreenTransition::AddStandard(root);
    return root;
}

// Builds a framed picture with a back button. The picture is a raw image, which takes a texture
// directly and needs no sprite. No standard transition is added to this popup.
GameObject* PreviewPopup() {
    GameObject* root = TemplateBuilder::Screen("POPUP_Preview", "Popup");
    auto* popup = root->AddComponent<PopupPreview>();
    Transform* t = root->transform();
    const float height = 1400;
    // The height is fixed and the width follows from the picture's proportions. Multiplying first
    // keeps the whole calculation in floating point, even with integer constants: 516 x 738 would
    // give 1400 x 516 / 738, about 979.
    const float width = height * PopupPreview::PICTURE_WIDTH / PopupPreview::PICTURE_HEIGHT;
    // The 40 extra units leave a white border of 20 on each side of the picture.
    RectTransform* frame = TemplateBuilder::Panel("PNL_Frame", t, {0, 0}, {width + 40, height + 40}, Color::white());
    frame->GetComponent<ui::Image>()->SetRaycastTarget(false);
    auto* picture = Rect("IMG_Preview", frame, {0, 0}, {width, height})->gameObject()->AddComponent<ui::RawImage>();
    picture->SetColor(Color::white());
    picture->SetRaycastTarget(false);
    popup->m_Picture = picture;
    // Back leaves the preview (one step back through the history, to the editor).
    popup->m_BackBtn = Back(t);
    return root;
}

// A music entry: a rounded tile with a note, the track's name, and a speaker mark ("PNL_Scale/TOGGLE_Preview")
// on the selected track whose waves show while it is being previewed.
GameObject* MusicEntry(const std::string& name, const std::string& icon, Color color) {
    RectTransform* root = Rect(name, nullptr, {0, 0}, {360, 230});
    GameObject* go = root->gameObject();
    ui::Image* selected = Fill(Stretch("IMG_Selected", root, -14), Theme::kAccent, 40);
    selected->SetRaycastTarget(false);
    RectTransform* scale = Stretch("PNL_Scale", root);
    ui::Image* back = Fill(Stretch("IMG_Background", scale), color, 34);
    TemplateBuilder::MakeImage("IMG_Icon", scale, Icon(icon), {0, 40}, {110, 110})->SetRaycastTarget(false);
    ui::TextBase* label =
        TemplateBuilder::Label("TXT_Label", scale, "", {0, -70}, {340, 70}, Theme::kButtonLabelSize, Color::white());
    label->SetRaycastTarget(false);
    // The mark and the waves inside it are switched separately: the mark stands for the selection,
    // the waves for a running preview. Because the waves are a child of the mark, they show only
    // while both are active.
    RectTransform* mark = Rect("TOGGLE_Preview", scale, {-50, -50}, {80, 80}, {1, 1});
    Fill(mark, Color::white(), 40)->SetRaycastTarget(false);
    TemplateBuilder::MakeImage("IMG_Speaker", mark, Icon("icon-speaker"), {0, 0}, {60, 60})->SetRaycastTarget(false);
    RectTransform* waves = Rect("IMG_Playing", mark, {0, 0}, {110, 110});
    Fill(waves, Color(Theme::kAccent.r, Theme::kAccent.g, Theme::kAccent.b, 0.6f), 55)->SetRaycastTarget(false);
    // The waves are 110 wide and the speaker 60, so they were created on top of it; as first
    // sibling they move behind the speaker and still stand out around the mark, which is 80 wide.
    waves->SetAsFirstSibling();
    waves->gameObject()->SetActive(false);
    mark->gameObject()->SetActive(false);
    auto* toggle = go->AddComponent<SmartToggle>();
    toggle->SetTargetGraphic(back);
    toggle->graphic = selected;
    toggle->SetIsOnWithoutNotify(false);
    selected->SetTint(Color(1, 1, 1, 0));
    toggle->SetSoundId("UIClick");
    auto* button = go->AddComponent<MusicButton>();
    button->m_Label = label;
    // The button component gets only the waves. The mark has to be found through its path, so
    // renaming it or the panel around it breaks the lookup.
    button->m_PreviewIndicator = waves->gameObject();
    return go;
}

// Builds the music choice: a fixed grid that starts with the "no music" tile, to which the tracks
// are added at run time.
GameObject* MusicPopup() {
    GameObject* root = TemplateBuilder::Screen("POPUP_Music", "Popup");
    auto* popup = root->AddComponent<ScreenEditComicMusic>();
    AnimatedScreenTransition::AddStandard(root);
    popup->m_MusicMap = ContentCatalogues::Shared().music;
    Transform* t = root->transform();
    RectTransform* dialog = TitledDialog(t, "IMG_Music", "icon-music", "UI/SCREEN/Music/Title", 700);
    popup->m_BackButton = widgets::Button("BTN_Back", dialog, "UI/SCREEN/Common/OK", Icon("icon-check"), {-130, -130},
                                          {200, 200}, kGreen, {1, 1});
    // This grid does not scroll. Four columns take 4 x 360 + 3 x 50 = 1590 of 1640 units and three
    // rows take 3 x 230 + 2 x 50 = 790 of 820, so there is room for twelve tiles, "no music"
    // included. More tracks need smaller cells or a scroll view.
    RectTransform* grid = Rect("PNL_ButtonList", dialog, {0, -110}, {1640, 820});
    auto* layout = grid->gameObject()->AddComponent<ui::GridLayoutGroup>();
    layout->m_CellSize = {360, 230};
    layout->m_Spacing = {50, 50};
    layout->m_Constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->m_ConstraintCount = 4;
    layout->m_ChildAlignment = ui::TextAnchor::UpperCenter;
    // A real, active tile and not a pattern: it goes into the grid before any track and so takes
    // the first place. Its wording is fixed, so it gets its term here.
    GameObject* none = MusicEntry("TOGGLE_MusicNone", "icon-music-off", Theme::kInk);
    none->transform()->SetParent(grid, false);
    Term(none->GetComponent<MusicButton>()->m_Label.get(), "UI/SCREEN/Music/NoMusic");
    popup->m_NoMusicButton = none->GetComponent<SmartToggle>();
    // The pattern for the tracks, inactive and outside the grid. Its label stays empty because
    // each track brings its own name.
    GameObject* track = MusicEntry("TOGGLE_Music", "icon-music", Theme::kSecondary);
    track->transform()->SetParent(t, false);
    track->SetActive(false);
    popup->m_MusicButtonTemplate = track->GetComponent<MusicButton>();
    popup->m_ButtonList = grid;
    return root;
}

// A story button: the story's first page, big enough to read its title, the title again under it, a padlock over it
// while locked, and a pointing hint ("PNL_FTUE") for first-time use.
constexpr Vector2 kStoryCell{560, 900};
// Centred 64 above the middle of a cell 900 high, the cover spans y = 424 down to -296. The title,
// 130 high around y = -375, starts at -310, 14 units below the cover, and ends 10 units above the
// cell's edge. Change cell, cover and title together.
constexpr Vector2 kStoryCover{504, 720};  // the preview's 516 x 738, a little smaller

GameObject* StoryButton() {
    RectTransform* root = Rect("BTN_Story", nullptr, {0, 0}, kStoryCell);
    GameObject* go = root->gameObject();
    ui::Image* back = Fill(Stretch("IMG_Background", root), Color::white(), 36);
    RectTransform* scale = Stretch("PNL_Scale", root);
    ui::Image* cover = Fill(Rect("IMG_Cover", scale, {0, 64}, kStoryCover), Color::white(), 12);
    cover->SetRaycastTarget(false);
    // The mask clips whatever is put inside the cover to its rounded shape. Its own white graphic
    // stays visible, so there is a blank page as long as no preview is there.
    auto* mask = cover->gameObject()->AddComponent<ui::Mask>();
    mask->showMaskGraphic = true;
    // The preview is only a picture: taps go through it to the button.
    auto* inert = cover->gameObject()->AddComponent<ui::CanvasGroup>();
    inert->interactable = false;
    inert->blocksRaycasts = false;
    ui::TextBase* title = TemplateBuilder::Label("TXT_Title", scale, "", {0, -375}, {kStoryCell.x - 30, 130},
                                                 Theme::kBodySize * 1.25f, Theme::kInk);
    title->SetRaycastTarget(false);
    // Lies over the whole button, created after the cover and the title so that it dims both. It
    // lets taps through on purpose: a locked story must still react, in order to explain what
    // opens it.
    RectTransform* lock = Stretch("IMG_Lock", root);
    Fill(lock, Color(Theme::kInk.r, Theme::kInk.g, Theme::kInk.b, 0.45f), 36)->SetRaycastTarget(false);
    // The same offset of 64 as the cover, so the padlock sits in the middle of the picture and not
    // of the cell.
    RectTransform* badge = Rect("PNL_Padlock", lock, {0, 64}, {240, 240});
    Fill(badge, Theme::kAccent, 120)->SetRaycastTarget(false);
    TemplateBuilder::MakeImage("IMG_Padlock", badge, Icon("icon-lock"), {0, 0}, {150, 150})->SetRaycastTarget(false);
    lock->gameObject()->SetActive(false);
    // Created last, so the hint is drawn above everything else on the button. It starts hidden,
    // like the lock, and the button component gets a reference to each to switch them.
    RectTransform* hint = Rect("PNL_FTUE", root, {190, -120}, {240, 240});
    TemplateBuilder::MakeImage("IMG_Hint", hint, Icon("hint-tap"), {0, 0}, {240, 240})->SetRaycastTarget(false);
    hint->gameObject()->SetActive(false);
    auto* button = go->AddComponent<SmartButton>();
    // The white background is the graphic that receives the taps and shows the button's state; the
    // layers above it do not catch raycasts.
    button->SetTargetGraphic(back);
    button->SetSoundId("UIClick");
    auto* cb = go->AddComponent<ComicButton>();
    cb->comicCover = cover;
    cb->FTUE = hint->gameObject();
    cb->m_Lock = lock->gameObject();
    cb->m_Title = title;
    return go;
}

// Builds the story choice with the same steps as the comic list: stretch the scroll list, replace
// its layout group with a grid, and keep the button pattern aside. Without an action column the
// side margins are 60 each.
GameObject* SelectStoryScreen() {
    GameObject* root = TemplateBuilder::Screen("SCREEN_SelectStory", "Main");
    auto* screen = root->AddComponent<ScreenSelectStory>();
    AnimatedScreenTransition::AddStandard(root);
    Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Background", t, 0, Theme::kBackground);
    Title(t, "UI/SCREEN/StorySelect/Title");
    screen->m_BackButton = Back(t);
    ui::ScrollRect* scroll = TemplateBuilder::ScrollList("PNL_Stories", t, {0, 0}, {0, 0}, true);
    auto* scrollRect = static_cast<RectTransform*>(scroll->transform());
    scrollRect->SetAnchors({0, 0}, {1, 1});
    scrollRect->SetOffsetMin({60, 40});
    scrollRect->SetOffsetMax({-60, -260});
    screen->m_ScrollRect = scroll;
    Transform* content = scroll->content.get();
    if (auto* column = content->GetComponent<ui::LayoutGroup>())
        engine::Object::DestroyImmediate(column);
    auto* grid = content->gameObject()->AddComponent<ui::GridLayoutGroup>();
    // As many columns as the width holds: three at 4:3, four at 16:9. Below the last row there is room for the
    // scroll hint, so that it never hides a title.
    grid->m_CellSize = kStoryCell;
    // With the side padding of 40 each, three columns need 3 x 560 + 2 x 60 + 80 = 1880 units and
    // four need 2500.
    grid->m_Spacing = {60, 60};
    grid->m_Padding = {40, 40, 40, 200};
    grid->m_Constraint = ui::GridLayoutGroup::Constraint::Flexible;
    grid->m_ChildAlignment = ui::TextAnchor::UpperCenter;
    screen->m_Grid = content;
    // More stories below: a round arrow on the bottom edge of the view while it can scroll further down.
    RectTransform* more = Rect("IMG_MoreStories", scroll->transform(), {0, 0}, {140, 140}, {0.5f, 0});
    Fill(more, Theme::kAccent, 70)->SetRaycastTarget(false);
    TemplateBuilder::MakeImage("IMG_Arrow", more, Icon("icon-arrow-down"), {0, 0}, {90, 90})->SetRaycastTarget(false);
    more->gameObject()->SetActive(false);
    screen->m_ScrollHint = more->gameObject();
    // The pattern stays outside the grid, so that children of the grid are story buttons only, and
    // inactive, so copies have to be switched on.
    GameObject* button = StoryButton();
    button->transform()->SetParent(t, false);
    button->SetActive(false);
    screen->m_ComicButtonTemplate = button->GetComponent<ComicButton>();
    return root;
}

}  // namespace

// Passes on the builder functions themselves without calling them. Each key equals the name its
// builder gives to the root object, so a rename has to be made in both places, and a new builder
// becomes available by name only with a line here.
void ScreenTemplates::Register() {
    engine::Resources::RegisterTemplate("SCREEN_MyStories", MyStoriesScreen);
    engine::Resources::RegisterTemplate("POPUP_SaveComic", SaveComicPopup);
    engine::Resources::RegisterTemplate("SCREEN_ReadComic", ReadComicScreen);
    engine::Resources::RegisterTemplate("SCREEN_Backdrop", BackdropScreen);
    engine::Resources::RegisterTemplate("SCREEN_Animation", AnimationScreen);
    engine::Resources::RegisterTemplate("POPUP_Preview", PreviewPopup);
    engine::Resources::RegisterTemplate("POPUP_Music", MusicPopup);
    engine::Resources::RegisterTemplate("SCREEN_SelectStory", SelectStoryScreen);
    engine::Resources::RegisterTemplate("POPUP_DeleteComic", DeleteComicPopup);
    engine::Resources::RegisterTemplate("POPUP_RecentlyDeleted", RecentlyDeletedPopup);
    engine::Resources::RegisterTemplate("POPUP_SaveFailed", SaveFailedPopup);
}
