/*
 * Builds the object trees for the scan screen, the unlocked gallery and the four popups around
 * collectable toys, and registers a builder for each under a resource name. A builder creates the
 * root, adds the transition and the screen component, then stores the widgets it makes in that
 * component's public references, so that the screen's own code can fill and drive them later.
 * Pictures and names that depend on a toy are left empty here. Animator clips find their targets
 * by child name, so the object names double as animation paths and must change together with the
 * clips.
 */
#include "unlocks/UnlockTemplates.h"

#include <string>

#include "comic/ContentCatalogues.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipBuilder.h"
#include "platform/animation/ControllerBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Theme.h"
#include "screens/AnimatedScreenTransition.h"
#include "unlocks/PopupGrindAvailable.h"
#include "unlocks/PopupGrindUnlock.h"
#include "unlocks/PopupItemLocked.h"
#include "unlocks/PopupScanReward.h"
#include "unlocks/ScreenUnlockReward.h"
#include "unlocks/ScreenUnlockedGallery.h"
#include "widgets/Palette.h"
#include "widgets/SmartButton.h"
#include "widgets/TemplateParts.h"

namespace {

using ui::TemplateBuilder;
using ui::Theme;
using V2 = engine::Vector2;

using widgets::kDim;
// Anchor for the back buttons: a position given with it counts from the parent's top left corner,
// so {130, -130} is 130 to the right and 130 down.
constexpr V2 kTopLeft{0, 1};

using widgets::Button;
using widgets::Icon;
using widgets::Text;

// The sprite may be nullptr for a picture that gets its image later. The aspect is kept, so `size`
// is the box the picture has to fit rather than its exact shape. Raycasts are off because many of
// these pictures lie on buttons, and a tap on the icon has to reach the button under it.
ui::Image* Picture(const std::string& name, engine::Transform* parent, graphics::Sprite* sprite, V2 position, V2 size) {
    ui::Image* image = TemplateBuilder::MakeImage(name, parent, sprite, position, size);
    image->preserveAspect = true;
    image->SetRaycastTarget(false);
    return image;
}

// A popup root: the standard transition, a dimmed backdrop that catches taps, and a centred window.
engine::Transform* PopupWindow(engine::GameObject* root, V2 size) {
    animation::ScreenTransitionTiming timing;
    // This path must equal the name of the window panel created below. The backdrop is a sibling
    // of the window, not its parent, so scaling the window leaves the dimming at full size.
    timing.scalePath = "PNL_Window";
    AnimatedScreenTransition::AddStandard(root, timing);
    TemplateBuilder::StretchPanel("PNL_Dim", root->transform(), 0, kDim);
    return TemplateBuilder::Panel("PNL_Window", root->transform(), {0, 0}, size, Theme::kPanel);
}

// ---------------------------------------------------------------------------------------------------------------

engine::GameObject* BuildScanScreen() {
    // No background panel is made here, unlike in the gallery, because the camera picture has to
    // stay visible behind the interface.
    engine::GameObject* root = TemplateBuilder::Screen("SCREEN_UnlockReward", "Main");
    AnimatedScreenTransition::AddStandard(root);
    auto* screen = root->AddComponent<ScreenUnlockReward>();
    engine::Transform* t = root->transform();
    const ContentCatalogues& content = ContentCatalogues::Shared();
    // The template shares the catalogue's story map through a shared_ptr and does not copy it.
    screen->storyMap = content.stories;

    // Anchors from corner to corner with a zero size delta make this panel exactly as large as the
    // screen root. It carries the animator, so the clip paths below start from it.
    auto* scan = engine::GameObject::CreateWith<ui::RectTransform>("PNL_Scan", t);
    auto* scanRect = static_cast<ui::RectTransform*>(scan->transform());
    scanRect->SetAnchors({0, 0}, {1, 1});
    scanRect->SetSizeDelta({0, 0});

    auto* title =
        TemplateBuilder::Panel("PNL_Title", scan->transform(), {0, -110}, {900, 150}, Theme::kPanel, {0.5f, 1});
    Text("TXT_Title", title, "UI/SCREEN/Scan/Title", {0, 0}, {860, 130}, Theme::kTitleSize * 0.8f);

    // The scanning frame with a marker card moving into it, and the hint under it.
    auto* instructions = engine::GameObject::CreateWith<ui::RectTransform>("PNL_Instructions", scan->transform());
    static_cast<ui::RectTransform*>(instructions->transform())->SetSizeDelta({900, 900});
    // Frame and marker card share the centre {0, 40}, which is also where the clip lets the card
    // come to rest.
    Picture("IMG_Frame", instructions->transform(), Icon("panel-frame-outline"), {0, 40}, {720, 720});
    Picture("IMG_Marker", instructions->transform(), Icon("icon-marker"), {0, 40}, {300, 300});
    auto* hint = TemplateBuilder::Panel("PNL_Hint", scan->transform(), {0, 150}, {1300, 150}, Theme::kPanel, {0.5f, 0});
    Text("TXT_Hint", hint, "UI/SCREEN/Scan/Hint", {0, 0}, {1260, 130}, Theme::kBodySize * 1.3f);

    auto* success = TemplateBuilder::Panel("PNL_Success", scan->transform(), {0, 0}, {800, 600}, Theme::kSecondary);
    Picture("IMG_Success", success, Icon("icon-check"), {0, 60}, {320, 320});
    Text("TXT_Success", success, "UI/SCREEN/Scan/Success", {0, -200}, {760, 120}, Theme::kTitleSize * 0.8f,
         Theme::kLightText);
    // Hidden from the start, so the tick cannot flash up before the animator has applied a clip.
    success->gameObject()->SetActive(false);

    auto* animator = scan->AddComponent<animation::Animator>();
    animation::ControllerBuilder b("ScanReward");
    // In the looping clip the marker card travels from {-520, -380} to the frame's centre in 1.2
    // s, swells to 1.1 at 1.6 s and is back at 1 at 2.0 s, when the loop starts again. Both clips
    // set all three panels on or off, so neither state depends on what the other left behind. The
    // tick pops from half size past full size to 1.1 and settles at 1 after 0.4 s.
    b.Bool("Success")
        .State(
            "ScanInstruction",
            animation::ClipBuilder("ScanInstruction", 2.0f)
                .Loop()
                .Active("PNL_Instructions", {{0, true}})
                .Active("PNL_Hint", {{0, true}})
                .Active("PNL_Success", {{0, false}})
                .AnchoredPosition("PNL_Instructions/IMG_Marker", {{0, {-520, -380}}, {1.2f, {0, 40}}, {2.0f, {0, 40}}},
                                  animation::Interpolation::EaseInOut)
                .Scale("PNL_Instructions/IMG_Marker",
                       {{0, {0.6f, 0.6f, 1}}, {1.2f, {1, 1, 1}}, {1.6f, {1.1f, 1.1f, 1}}, {2.0f, {1, 1, 1}}})
                .Build())
        .State("Success", animation::ClipBuilder("Success", 0.4f)
                              .Active("PNL_Instructions", {{0, false}})
                              .Active("PNL_Hint", {{0, false}})
                              .Active("PNL_Success", {{0, true}})
                              .Scale("PNL_Success", {{0, {0.5f, 0.5f, 1}}, {0.25f, {1.1f, 1.1f, 1}}, {0.4f, {1, 1, 1}}})
                              .Build());
    // The bool works in both directions: setting it shows the tick, clearing it brings the
    // instructions back for the next toy. The screen drives this through `m_Animator`, so the
    // parameter and state names must match the ones it uses.
    b.Transition("ScanInstruction", "Success").If("Success");
    b.Transition("Success", "ScanInstruction").IfNot("Success");
    animator->SetController(b.Build());
    screen->m_Animator = animator;

    // The button hangs on the root, outside the animated panel, so it stays in place whichever
    // state is showing.
    screen->m_BackBtn = Button("BTN_Back", t, "UI/SCREEN/Common/Back", Icon("icon-back"), {130, -130},
                               {Theme::kButtonSize, Theme::kButtonSize}, Theme::kSecondary, kTopLeft);
    return root;
}

// A reveal card: its back shows until the child taps it, then it turns to show `front`.
SmartButton* Card(const std::string& name, engine::Transform* parent, float x, const std::string& captionTerm,
                  engine::Color color, engine::Transform*& front) {
    // Caption and icon stay empty because the child pictures and the front panel make up the
    // card's two faces.
    SmartButton* card = Button(name, parent, "", nullptr, {x, 10}, {440, 620}, color);
    card->SetSoundId("");  // the popup plays the card sound
    Picture("IMG_Back", card->transform(), Icon("card-back"), {0, 0}, {440, 620});
    Picture("IMG_Question", card->transform(), Icon("icon-question"), {0, 0}, {220, 220});
    // `front` is handed back so that the caller can put the card's content on it. At 410 by 590 on
    // a card of 440 by 620, it leaves a border of 15 units in the card's own colour on each side.
    front = TemplateBuilder::Panel("PNL_Front", card->transform(), {0, 0}, {410, 590}, Theme::kPanel);
    Text("TXT_Caption", front, captionTerm, {0, 240}, {390, 90}, Theme::kBodySize);
    front->gameObject()->SetActive(false);
    auto* animator = card->gameObject()->AddComponent<animation::Animator>();
    animation::ControllerBuilder b("RewardCard");
    // The turn is faked by squeezing the width: the empty path means the card itself, which
    // narrows to 0.05 at 0.15 s and widens again by 0.3 s. The faces are swapped at 0.15 s, when
    // the card is too thin for the change to be noticed. Moving that key alone would make the swap
    // visible.
    b.Bool("Out")
        .State("Closed", animation::ClipBuilder("Closed", 0.1f)
                             .Active("IMG_Back", {{0, true}})
                             .Active("IMG_Question", {{0, true}})
                             .Active("PNL_Front", {{0, false}})
                             .Build())
        .State("Out", animation::ClipBuilder("Out", 0.3f)
                          .Scale("", {{0, {1, 1, 1}}, {0.15f, {0.05f, 1, 1}}, {0.3f, {1, 1, 1}}})
                          .Active("IMG_Back", {{0, true}, {0.15f, false}})
                          .Active("IMG_Question", {{0, true}, {0.15f, false}})
                          .Active("PNL_Front", {{0, false}, {0.15f, true}})
                          .Build());
    // There is no transition back, so clearing "Out" does not close a card that has been turned.
    b.Transition("Closed", "Out").If("Out");
    animator->SetController(b.Build());
    return card;
}

engine::GameObject* BuildRewardPopup() {
    engine::GameObject* root = TemplateBuilder::Screen("POPUP_ScanReward", "Popup");
    engine::Transform* window = PopupWindow(root, {1640, 1260});
    auto* popup = root->AddComponent<PopupScanReward>();
    popup->m_SoundMap = ContentCatalogues::Shared().sounds;

    // Block picture and name start empty because they depend on the unit the popup is opened for.
    popup->m_BlockImage = Picture("IMG_Block", window, nullptr, {-640, 480}, {240, 240});
    popup->m_BlockNameText =
        TemplateBuilder::Label("TXT_BlockName", window, "", {100, 520}, {1200, 130}, Theme::kTitleSize);
    popup->unlockText = Text("TXT_Unlock", window, "UI/SCREEN/Reward/Title", {100, 410}, {1200, 90},
                             Theme::kButtonLabelSize, Theme::kPrimary);

    // Each call to Card overwrites this one variable, so a card's content must be added before the
    // next card is made; otherwise it lands on the wrong front.
    engine::Transform* front = nullptr;
    // The cards are 440 wide and 500 apart, which leaves gaps of 60, and together they reach from
    // -720 to 720 inside a window that ends at 820 on either side.
    popup->m_StoryReward = Card("BTN_StoryReward", window, -500, "UI/SCREEN/Reward/Story", Theme::kSecondary, front);
    popup->m_StoryStarter = Picture("IMG_StoryStarter", front, nullptr, {0, -40}, {360, 440});
    popup->m_SoundReward = Card("BTN_SoundReward", window, 0, "UI/SCREEN/Reward/Sounds", Theme::kHighlight, front);
    Picture("IMG_Speaker", front, Icon("icon-sound"), {0, 110}, {130, 130});
    // One line for each of the toy's three sounds, 80 high and 90 apart, with the text filled in
    // later.
    popup->m_SoundText1 = TemplateBuilder::Label("TXT_Sound1", front, "", {0, -20}, {390, 80});
    popup->m_SoundText2 = TemplateBuilder::Label("TXT_Sound2", front, "", {0, -110}, {390, 80});
    popup->m_SoundText3 = TemplateBuilder::Label("TXT_Sound3", front, "", {0, -200}, {390, 80});
    popup->m_StickerReward = Card("BTN_StickerReward", window, 500, "UI/SCREEN/Reward/Stickers", Theme::kAccent, front);
    popup->m_StickerIcon = Picture("IMG_StickerIcon", front, nullptr, {0, -40}, {320, 320});

    popup->m_CloseButton = Button("BTN_Close", window, "UI/SCREEN/Common/OK", Icon("icon-check"), {0, -520}, {300, 160},
                                  Theme::kSecondary);
    // Starts hidden, since after a scan the child is meant to turn the cards before closing.
    popup->m_CloseButton->gameObject()->SetActive(false);

    auto* lockedPanel = TemplateBuilder::Panel("PNL_Locked", window, {0, -110}, {1480, 760}, Theme::kPanel);
    Picture("IMG_Lock", lockedPanel, Icon("icon-lock"), {0, 150}, {300, 300});
    Text("TXT_LockedHint", lockedPanel, "UI/SCREEN/Locked/Hint", {0, -80}, {1300, 110}, Theme::kButtonLabelSize);
    // The locked panel brings its own okay button, because the close button above belongs to the
    // card flow and may stay hidden.
    popup->m_LockedOkayButton = Button("BTN_LockedOkay", lockedPanel, "UI/SCREEN/Common/OK", Icon("icon-check"),
                                       {0, -270}, {300, 160}, Theme::kSecondary);
    // Hidden by default; the popup shows it through `locked` for a toy that is not yet unlocked.
    lockedPanel->gameObject()->SetActive(false);
    popup->locked = lockedPanel;

    // The first-scan hint: a hand pointing at the first card over a tappable bubble; it leaves the cards free,
    // so the first tap on a card already counts.
    SmartButton* ftue = Button("BTN_FTUE", root->transform(), "", nullptr, {0, -520}, {1100, 160}, Theme::kAccent);
    // Switches off the bubble's own click sound, as on the cards.
    ftue->SetSoundId("");
    Text("TXT_FTUE", ftue->transform(), "UI/SCREEN/Reward/TapCards", {0, 0}, {1060, 140}, Theme::kButtonLabelSize);
    // The offset is relative to the bubble at {0, -520}, so the hand ends up at {-420, -120},
    // which is on the first card (x from -720 to -280). As a Picture it lets the tap through to
    // the card.
    Picture("IMG_Hand", ftue->transform(), Icon("hint-tap"), {-420, 400}, {260, 260});
    popup->m_FTUE = ftue;
    ftue->gameObject()->SetActive(false);
    return root;
}

// ---------------------------------------------------------------------------------------------------------------

SmartButton* GalleryButton(engine::Transform* parent) {
    SmartButton* button = Button("BTN_Toy", parent, "", nullptr, {0, 0}, {200, 200}, Theme::kPanel);
    // The icon's path from the button, "PNL_Scale/IMG_ICO", is what
    // ScreenUnlockedGallery::ICON_PATH holds, so renaming either object means changing that
    // constant as well.
    auto* scale = engine::GameObject::CreateWith<ui::RectTransform>("PNL_Scale", button->transform());
    static_cast<ui::RectTransform*>(scale->transform())->SetSizeDelta({200, 200});
    Picture("IMG_ICO", scale->transform(), nullptr, {0, 0}, {170, 170});
    Picture("IMG_Lock", scale->transform(), Icon("icon-lock"), {60, -60}, {80, 80});
    Picture("IMG_New", scale->transform(), Icon("badge-new"), {60, 60}, {90, 90});
    auto* animator = button->gameObject()->AddComponent<animation::Animator>();
    // Each clip sets both badges, so a change between any two states leaves no badge over from the
    // previous one.
    auto shows = [](const char* name, bool lock, bool fresh) {
        return animation::ClipBuilder(name, 0.1f)
            .Active("PNL_Scale/IMG_Lock", {{0, lock}})
            .Active("PNL_Scale/IMG_New", {{0, fresh}})
            .Build();
    };
    animation::ControllerBuilder b("GalleryToy");
    // The numbers are those of ScreenUnlockedGallery::StateOf: 0 shows the lock, 1 the new badge,
    // 2 neither. A button whose state has not been set counts as locked.
    b.Int("State", 0)
        .State("Locked", shows("Locked", true, false))
        .State("New", shows("New", false, true))
        .State("Owned", shows("Owned", false, false));
    // Transitions from any state let the number jump directly, for example from 0 to 2, without
    // passing through "New".
    b.AnyState("Locked").Equals("State", 0);
    b.AnyState("New").Equals("State", 1);
    b.AnyState("Owned").Equals("State", 2);
    animator->SetController(b.Build());
    // This is a pattern for the toys' buttons and not a toy itself, so it stays inactive.
    button->gameObject()->SetActive(false);
    return button;
}

engine::GameObject* BuildGallery() {
    engine::GameObject* root = TemplateBuilder::Screen("SCREEN_UnlockGallery", "Main");
    AnimatedScreenTransition::AddStandard(root);
    engine::Transform* t = root->transform();
    TemplateBuilder::StretchPanel("PNL_Background", t, 0, Theme::kBackground);
    Text("TXT_Title", t, "UI/SCREEN/Gallery/Title", {0, -120}, {1200, 140}, Theme::kTitleSize);
    // The title is found again by name to pin it to the top centre, so both strings must stay the
    // same. Its y of -120 then counts down from the top edge.
    static_cast<ui::RectTransform*>(t->Find("TXT_Title"))->SetAnchors({0.5f, 1}, {0.5f, 1});

    auto* grid = engine::GameObject::CreateWith<ui::RectTransform>("PNL_Grid", t);
    auto* gridRect = static_cast<ui::RectTransform*>(grid->transform());
    // Room for 8 columns and 5 rows of 200-unit cells with gaps of 24: 1600 + 168 = 1768 wide and
    // 1000 + 96 = 1096 high. That gives 40 places, enough for the 39 numbered units. The cell
    // size, spacing and column count set below must agree with these figures.
    gridRect->SetSizeDelta({8 * 200 + 7 * 24, 5 * 200 + 4 * 24});
    gridRect->SetAnchoredPosition({0, -90});
    auto* layout = grid->AddComponent<ui::GridLayoutGroup>();
    layout->m_CellSize = {200, 200};
    layout->m_Spacing = {24, 24};
    // The column count decides where a row ends, so a 41st toy would start a sixth row beyond the
    // height reserved above.
    layout->m_Constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->m_ConstraintCount = 8;

    auto* screen = root->AddComponent<ScreenUnlockedGallery>();
    screen->m_layoutGroup = gridRect;
    // The pattern button is parented to the screen root and not to the grid, so the layout never
    // gives it a cell.
    screen->m_ButtonTemplate = GalleryButton(t);
    screen->m_BackBtn = Button("BTN_Back", t, "UI/SCREEN/Common/Back", Icon("icon-back"), {130, -130},
                               {Theme::kButtonSize, Theme::kButtonSize}, Theme::kSecondary, kTopLeft);
    return root;
}

engine::GameObject* BuildItemLocked() {
    engine::GameObject* root = TemplateBuilder::Screen("POPUP_ItemLocked", "Popup");
    engine::Transform* window = PopupWindow(root, {1200, 1000});
    auto* popup = root->AddComponent<PopupItemLocked>();
    Text("TXT_Title", window, "UI/SCREEN/Locked/Title", {0, 390}, {900, 130}, Theme::kTitleSize);
    // Picture and name of the toy that opens the locked item; both are empty until the popup
    // receives its unit.
    popup->toyImage = Picture("IMG_Toy", window, nullptr, {0, 110}, {380, 380});
    popup->toyText = TemplateBuilder::Label("TXT_Toy", window, "", {0, -120}, {1000, 80});
    Text("TXT_Hint", window, "UI/SCREEN/Locked/Hint", {0, -190}, {1100, 90}, Theme::kButtonLabelSize);
    popup->m_ScanButton =
        Button("BTN_Scan", window, "UI/SCREEN/Locked/Scan", Icon("icon-scan"), {0, -360}, {320, 170}, Theme::kPrimary);
    // Anchored to the window's top right corner, so the offset runs 100 to the left and 100 down.
    popup->m_CloseButton = Button("BTN_Close", window, "", Icon("icon-close"), {-100, -100},
                                  {Theme::kMinButtonSize, Theme::kMinButtonSize}, Theme::kHighlight, {1, 1});
    return root;
}

// A popup with a picture, a message and an okay button, as the two rendering-reward popups are.
struct MessagePopup {
    // Plain pointers into the tree just built, passed on so that the caller can wire them into its
    // own component; the struct owns nothing.
    engine::GameObject* root;
    ui::TextBase* text;
    SmartButton* okay;
};

// Adds no popup component of its own: without the one each caller attaches to `root`, the okay
// button would have no screen behind it.
MessagePopup BuildMessagePopup(const std::string& path, const std::string& picture, const std::string& textName,
                               const std::string& term) {
    engine::GameObject* root = TemplateBuilder::Screen(path, "Popup");
    engine::Transform* window = PopupWindow(root, {1200, 1000});
    Picture("IMG_Picture", window, Icon(picture), {0, 170}, {400, 400});
    ui::TextBase* text = Text(textName, window, term, {0, -130}, {1100, 160}, Theme::kButtonLabelSize);
    SmartButton* okay =
        Button("BTN_Okay", window, "UI/SCREEN/Common/OK", Icon("icon-check"), {0, -340}, {320, 170}, Theme::kSecondary);
    return {root, text, okay};
}

engine::GameObject* BuildGrindAvailable() {
    MessagePopup p =
        BuildMessagePopup("POPUP_GrindAvailable", "icon-gift", "TXT_Reward", "UI/SCREEN/RenderMovie/Reward");
    // The message is fixed, so `p.text` is not needed here.
    p.root->AddComponent<PopupGrindAvailable>()->okay = p.okay;
    return p.root;
}

engine::GameObject* BuildGrindUnlock() {
    MessagePopup p = BuildMessagePopup("POPUP_GrindUnlock", "icon-film", "TXT_Desc", "UI/SCREEN/GrindUnlock/Remaining");
    auto* popup = p.root->AddComponent<PopupGrindUnlock>();
    // The popup puts the number of remaining renderings into this text, so the term's wording has
    // to contain "%n", "%N" or "{0}" in each language.
    popup->desc = p.text;
    popup->okay = p.okay;
    return p.root;
}

}  // namespace

// Functions are registered here, not finished objects. Each key equals the root name its builder
// passes to TemplateBuilder::Screen, so rename both together, along with any code that asks for
// the template by that name.
void UnlockTemplates::Register() {
    engine::Resources::RegisterTemplate("SCREEN_UnlockReward", BuildScanScreen);
    engine::Resources::RegisterTemplate("POPUP_ScanReward", BuildRewardPopup);
    engine::Resources::RegisterTemplate("SCREEN_UnlockGallery", BuildGallery);
    engine::Resources::RegisterTemplate("POPUP_ItemLocked", BuildItemLocked);
    engine::Resources::RegisterTemplate("POPUP_GrindAvailable", BuildGrindAvailable);
    engine::Resources::RegisterTemplate("POPUP_GrindUnlock", BuildGrindUnlock);
}
