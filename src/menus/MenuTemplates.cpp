/*
 * Builds the object trees of the menu's screens and popups and registers a builder for each under
 * its template path. A builder takes a frame from MenuBuilder, adds the screen's or popup's own
 * component to the root, then creates the controls and stores the ones that component works with
 * in its fields. Popups mostly share one layout of picture, title and text, with answer buttons
 * placed from the window's bottom edge. Pages of text share a scroll view that also holds the web
 * view and its page view. The registration also routes the system's page requests to the support
 * web view.
 */
#include "menus/MenuTemplates.h"

#include <functional>
#include <string>
#include <tuple>

#include "menus/MenuBuilder.h"
#include "menus/PageView.h"
#include "menus/PopupCameraRequired.h"
#include "menus/PopupFTUEEditComic.h"
#include "menus/PopupFTUEEditPanel.h"
#include "menus/PopupFTUEMainMenu.h"
#include "menus/PopupFTUEMyComic.h"
#include "menus/PopupFTUEScan.h"
#include "menus/PopupQuitGame.h"
#include "menus/PopupRecoverComic.h"
#include "menus/PopupSupport.h"
#include "menus/PopupSupportWebView.h"
#include "menus/ScreenEULA.h"
#include "menus/ScreenMainMenu.h"
#include "menus/ScreenOptions.h"
#include "menus/ScreenPrivacyPolicy.h"
#include "platform/animation/ClipBuilder.h"
#include "platform/animation/ControllerBuilder.h"
#include "platform/devices/SystemIntents.h"
#include "platform/devices/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/Toggle.h"
#include "screens/ScreenManager.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ui::RectTransform;
using ui::TemplateBuilder;
using ui::Theme;

namespace {

constexpr float kPopupTitleSize = 80;
constexpr float kCloseSide = 130;

// The close button in a popup window's top right corner.
SmartButton* CloseButton(Transform* aWindow) {
    // Anchor and offset are both taken from the corner, so the button stays there whatever size
    // the window has.
    return MenuBuilder::IconButton("Close", aWindow, "icon-close", {-40, -40}, kCloseSide, Theme::kHighlight, {1, 1});
}

// A first-time hint picture ("IMG_" + name) at a button's top right corner, hidden until the menu shows it.
GameObject* HintOn(SmartButton* aButton, const std::string& aName) {
    ui::Image* hint = TemplateBuilder::MakeImage(aName, aButton->transform(), MenuBuilder::Sprite("hint-tap"),
                                                 {-70, -70}, {150, 150}, {1, 1});
    // The hint lies over part of the button, so it must not take the tap it invites.
    hint->SetRaycastTarget(false);
    hint->gameObject()->SetActive(false);
    return hint->gameObject();
}

// A big on/off switch ("TOGGLE_" + name), on: its "on" picture ("IMG_Check") shows over the "off" one while on.
ui::Toggle* Switch(const std::string& aName, Transform* aParent, Vector2 aPosition) {
    const Vector2 size{240, 130};
    auto* rt = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>(TemplateBuilder::Prefixed("TOGGLE_", aName), aParent)->transform());
    rt->SetAnchoredPosition(aPosition);
    rt->SetSizeDelta(size);
    auto* off = rt->gameObject()->AddComponent<ui::Image>();
    // The "off" picture sits on the toggle's own object and is never hidden here; the "on" picture
    // is a child of the same size, so it covers the other one completely while it shows.
    off->SetSprite(MenuBuilder::Sprite("switch-off"));
    ui::Image* on = TemplateBuilder::MakeImage("Check", rt, MenuBuilder::Sprite("switch-on"), {0, 0}, size);
    on->SetRaycastTarget(false);
    auto* toggle = rt->gameObject()->AddComponent<ui::Toggle>();
    // Taps land on the "off" picture, as the "on" picture above it is no raycast target.
    toggle->SetTargetGraphic(off);
    toggle->graphic = on;
    // The starting value is set without notifying, so building the template does not count as a
    // change made by the user.
    toggle->SetIsOnWithoutNotify(true);
    return toggle;
}

// The "saved" notice: an animator that shows its banner for a while once "DraftSaved" is set.
animation::Animator* DraftSavedNotice(Transform* aParent) {
    // The holder is an invisible frame that stays active and carries the animator. The clips
    // switch the banner inside it on and off, which would not work as well from the banner itself,
    // since it would be switching off its own animator.
    RectTransform* holder = TemplateBuilder::Panel("DraftSaved", aParent, {0, 90}, {620, 130}, {0, 0, 0, 0}, {0.5f, 0});
    holder->gameObject()->GetComponent<ui::Image>()->SetRaycastTarget(false);
    RectTransform* banner = TemplateBuilder::StretchPanel("Notice", holder, 0, Theme::kAccent);
    banner->gameObject()->GetComponent<ui::Image>()->cornerRadius = Theme::kButtonRadius;
    MenuBuilder::Text("DraftSaved", banner, "UI/SCREEN/MainMenu/DraftSaved", {0, 0}, {580, 110}, 64);
    // Hidden from the start, so the banner cannot be seen before the animator has applied its
    // first state.
    banner->gameObject()->SetActive(false);
    auto* animator = holder->gameObject()->AddComponent<animation::Animator>();
    animation::ControllerBuilder controller("DraftSaved");
    // The clips address the banner by its object name, so renaming the panel means changing these
    // paths too. The shown clip fades in over 0.3 seconds, holds until 2.2 and is gone again at
    // 2.5.
    controller.Bool("DraftSaved")
        .State("Hidden", animation::ClipBuilder("Hidden", 0.1f).Active("PNL_Notice", {{0, false}}).Build())
        .State("Shown", animation::ClipBuilder("Shown", 2.5f)
                            .Active("PNL_Notice", {{0, true}})
                            .GroupAlpha("PNL_Notice", {{0, 0}, {0.3f, 1}, {2.2f, 1}, {2.5f, 0}})
                            .Build())
        .State("Done", animation::ClipBuilder("Done", 0.1f).Active("PNL_Notice", {{0, false}}).Build());
    controller.Transition("Hidden", "Shown").If("DraftSaved");
    // This step waits for exit time alone and does not look at the bool. "Done" has no transition
    // out, so a bool that stays set does not bring the banner back again and again.
    controller.Transition("Shown", "Done").ExitTime(1.0f);
    animator->SetController(controller.Build());
    return animator;
}

GameObject* BuildMainMenu() {
    RectTransform* content = nullptr;
    GameObject* root = MenuBuilder::FullScreen("SCREEN_MainMenu", content);
    auto* menu = root->AddComponent<ScreenMainMenu>();
    if (graphics::Sprite* logo = MenuBuilder::Sprite("logo"))
        TemplateBuilder::MakeImage("IMG_Logo", content, logo, {0, 560}, {760, 304})->SetRaycastTarget(false);
    // Six equal buttons in a grid of three columns and two rows. Columns 580 apart leave gaps of
    // 580 - 520 = 60, and rows at 80 and -390 leave 470 - 420 = 50; a new size needs new positions
    // as well.
    const Vector2 size{520, 420};
    menu->m_StoryComicBtn = MenuBuilder::Button("StoryComic", content, "UI/SCREEN/MainMenu/Stories", "icon-story",
                                                {-580, 80}, size, Theme::kSecondary);
    menu->m_CreateComicBtn = MenuBuilder::Button("CreateComic", content, "UI/SCREEN/MainMenu/NewComic",
                                                 "icon-new-comic", {0, 80}, size, Theme::kPrimary);
    menu->m_MyComicsBtn = MenuBuilder::Button("MyComics", content, "UI/SCREEN/MainMenu/MyComics", "icon-my-comics",
                                              {580, 80}, size, Theme::kHighlight);
    menu->m_UnlockRewardsBtn = MenuBuilder::Button("UnlockRewards", content, "UI/SCREEN/MainMenu/Scan", "icon-scan",
                                                   {-580, -390}, size, Theme::kAccent);
    menu->m_GalleryBtn = MenuBuilder::Button("Gallery", content, "UI/SCREEN/MainMenu/Gallery", "icon-gallery",
                                             {0, -390}, size, Theme::kHighlight);
    menu->m_OptionsBtn = MenuBuilder::Button("Options", content, "UI/SCREEN/MainMenu/Options", "icon-settings",
                                             {580, -390}, size, Theme::kSecondary);
    menu->m_FirstSelected = menu->m_CreateComicBtn;
    // The hints become children of their buttons, so the buttons have to exist and be stored
    // first. The scan hint belongs to the button held as m_UnlockRewardsBtn, whose label is the
    // scan term.
    menu->m_FTUEStoryButton = HintOn(menu->m_StoryComicBtn.get(), "FTUEStoryButton");
    menu->m_FTUEScanButton = HintOn(menu->m_UnlockRewardsBtn.get(), "FTUEScanButton");
    menu->m_DraftSaved = DraftSavedNotice(content);
    return root;
}

// A popup with a picture at the top, a title, an optional body text, and the window returned for its buttons.
RectTransform* StandardPopup(GameObject*& aRoot, const std::string& aName, Vector2 aSize, const std::string& aIcon,
                             const std::string& aTitleTerm, const std::string& aTextTerm) {
    RectTransform* window = nullptr;
    aRoot = MenuBuilder::Popup(aName, aSize, window);
    // Children are placed from the window's centre, so half the height is its top edge.
    const float top = aSize.y * 0.5f;
    if (!aIcon.empty()) {
        ui::Image* picture =
            TemplateBuilder::MakeImage("IMG_Picture", window, MenuBuilder::Sprite(aIcon), {0, top - 130}, {190, 190});
        picture->SetColor(Theme::kSecondary);
        picture->SetRaycastTarget(false);
    }
    // The title moves up into the picture's place when there is none. In a window 900 high the
    // picture is at 320, the title at 150 and the text at 0; without a picture, a window 420 high
    // has its title at 100.
    const float titleY = aIcon.empty() ? top - 110 : top - 300;
    // The box is 320 narrower than the window, which leaves 160 on either side, so that a long
    // title does not run into the close button's corner.
    MenuBuilder::Text("Title", window, aTitleTerm, {0, titleY}, {aSize.x - 320, 130}, kPopupTitleSize);
    if (!aTextTerm.empty())
        MenuBuilder::Text("Text", window, aTextTerm, {0, titleY - 150}, {aSize.x - 160, 170}, Theme::kBodySize * 1.2f);
    return window;
}

// Two answer buttons side by side at the bottom of a window.
std::pair<SmartButton*, SmartButton*> Answers(RectTransform* aWindow, Vector2 aWindowSize, const std::string& aYesName,
                                              const std::string& aYesTerm, const std::string& aYesIcon,
                                              const std::string& aNoName, const std::string& aNoTerm,
                                              const std::string& aNoIcon) {
    // Measured from the bottom edge, so the answers keep their distance from it in windows of any
    // height: a window 760 high gives -190, one 1180 high gives -400. The buttons are 290 high, so
    // the window has to leave room for them under its text.
    const float y = -aWindowSize.y * 0.5f + 190;
    SmartButton* yes =
        MenuBuilder::Button(aYesName, aWindow, aYesTerm, aYesIcon, {-220, y}, {340, 290}, Theme::kSecondary);
    SmartButton* no = MenuBuilder::Button(aNoName, aWindow, aNoTerm, aNoIcon, {220, y}, {340, 290}, Theme::kPrimary);
    // The first of the pair is the left button. Callers unpack by position, so swapping the two
    // would swap what the answers do without any error from the compiler.
    return {yes, no};
}

// A yes-or-no question popup with a close button; TPopup has m_YesButton, m_NoButton and m_CloseButton.
template <class TPopup>
GameObject* BuildQuestion(const std::string& aName, Vector2 aSize, const std::string& aIcon,
                          const std::string& aTitleTerm, const std::string& aTextTerm,
                          const std::string& aAnswerTerms) {
    GameObject* root = nullptr;
    RectTransform* window = StandardPopup(root, aName, aSize, aIcon, aTitleTerm, aTextTerm);
    auto* popup = root->AddComponent<TPopup>();
    // The two labels are found by adding "/Yes" and "/No" to the given prefix: "UI/SCREEN/Quit"
    // gives "UI/SCREEN/Quit/Yes". A new question needs both terms under its prefix.
    auto [yes, no] =
        Answers(window, aSize, "Yes", aAnswerTerms + "/Yes", "icon-check", "No", aAnswerTerms + "/No", "icon-cross");
    popup->m_YesButton = yes;
    popup->m_NoButton = no;
    popup->m_CloseButton = CloseButton(window);
    return root;
}

// The comic kept for recovery offered back: its cover, the question, its title and the two answers.
GameObject* BuildRecoverComic() {
    GameObject* root = nullptr;
    const Vector2 size{1300, 1180};
    RectTransform* window = nullptr;
    // The frame is built directly and not through StandardPopup, because a cover takes the place
    // of the icon and needs more height than the icon's 190.
    root = MenuBuilder::Popup("POPUP_RecoverComic", size, window);
    auto* popup = root->AddComponent<PopupRecoverComic>();
    // No sprite is known while the template is built; the field m_Cover gives the popup access to
    // the image. Keeping the aspect fits a cover of other proportions inside the 240 by 343 box
    // without distorting it.
    ui::Image* cover = TemplateBuilder::MakeImage("IMG_Cover", window, nullptr, {0, 310}, {240, 343});
    cover->preserveAspect = true;
    cover->SetRaycastTarget(false);
    popup->m_Cover = cover;
    MenuBuilder::Text("Title", window, "UI/SCREEN/Recover/Question", {0, 45}, {size.x - 160, 130}, kPopupTitleSize);
    // A plain label and not a localised text, since a comic's own title is not a term to be
    // translated.
    popup->m_ComicTitle = TemplateBuilder::Label("TXT_ComicTitle", window, "", {0, -85}, {size.x - 200, 100},
                                                 Theme::kButtonLabelSize * 1.2f, Theme::kInk);
    popup->m_ComicTitle->SetRaycastTarget(false);
    auto [yes, no] = Answers(window, size, "Yes", "UI/SCREEN/Recover/Yes", "icon-pencil", "No", "UI/SCREEN/Recover/No",
                             "icon-cross");
    popup->m_YesButton = yes;
    popup->m_NoButton = no;
    // The first selection is the answer that brings the comic back, unlike the quit popup, where
    // it is the "no" button.
    popup->m_FirstSelected = yes;
    return root;
}

GameObject* BuildCameraRequired() {
    GameObject* root = nullptr;
    const Vector2 size{1300, 900};
    RectTransform* window = StandardPopup(root, "POPUP_CameraRequired", size, "icon-camera",
                                          "UI/SCREEN/Permission/Title", "UI/SCREEN/Permission/Text");
    auto* popup = root->AddComponent<PopupCameraRequired>();
    // A single answer, centred, at the same 190 above the bottom edge that Answers uses: -450 +
    // 190 = -260 in this window.
    popup->m_Okay = MenuBuilder::Button("Okay", window, "UI/SCREEN/Permission/Help", "icon-help",
                                        {0, -size.y * 0.5f + 190}, {400, 290}, Theme::kSecondary);
    popup->m_Close = CloseButton(window);
    return root;
}

GameObject* BuildHomeHint() {
    GameObject* root = nullptr;
    const Vector2 size{1400, 960};
    RectTransform* window = StandardPopup(root, "POPUP_FTUEHome", size, "icon-new-comic", "UI/SCREEN/FTUE/Welcome",
                                          "UI/SCREEN/FTUE/WelcomeText");
    auto* popup = root->AddComponent<PopupFTUEMainMenu>();
    // Answers serves here for two choices that are not yes and no; the names "Button1" and
    // "Button2" and the fields follow its left-to-right order. The second label reuses the main
    // menu's scan term, so the two places read the same in each language.
    auto [go, scan] = Answers(window, size, "Button1", "UI/SCREEN/FTUE/Go", "icon-play", "Button2",
                              "UI/SCREEN/MainMenu/Scan", "icon-scan");
    popup->m_Button1 = go;
    popup->m_Button2 = scan;
    popup->m_CloseButton = CloseButton(window);
    return root;
}

GameObject* BuildScanHint() {
    GameObject* root = nullptr;
    const Vector2 size{1200, 720};
    RectTransform* window =
        StandardPopup(root, "POPUP_FTUEScan", size, "icon-scan", "UI/SCREEN/Scan/Title", "UI/SCREEN/Scan/Hint");
    // There are no answers here, so the close button is the one control this builder wires up. The
    // window can be lower for it: at 720 high the text sits at -90, with nothing underneath.
    root->AddComponent<PopupFTUEScan>()->m_CloseButton = CloseButton(window);
    return root;
}

// A touch-anywhere hint: a speech panel with a pointing hand, over a light dim.
template <class THint>
GameObject* BuildTouchHint(const std::string& aName, const std::string& aTerm) {
    GameObject* root = nullptr;
    const Vector2 size{1200, 420};
    // The hint's term goes in as the title, and the empty icon and text leave those parts out. The
    // title then sits at 100 and is 130 high, so it ends at 35, above the hand, which reaches from
    // -180 up to 0.
    RectTransform* window = StandardPopup(root, aName, size, "", aTerm, "");
    ui::Image* hand =
        TemplateBuilder::MakeImage("IMG_Hand", window, MenuBuilder::Sprite("hint-tap"), {0, -90}, {180, 180});
    hand->SetRaycastTarget(false);
    // No button is made and no field is filled, so a hint type must work without wired controls.
    root->AddComponent<THint>();
    return root;
}

// A scroll view filled with a local page, with the page title in `aTitle`.
RectTransform* PageScroll(const std::string& aName, Transform* aParent, Vector2 aPosition, Vector2 aSize,
                          const std::string& aPage, LocalizedText* aTitle) {
    ui::ScrollRect* scroll = TemplateBuilder::ScrollList(aName, aParent, aPosition, aSize, true);
    GameObject* go = scroll->gameObject();
    // The page name is put behind the local scheme, so callers pass a bare name such as "licence"
    // and not a full address. The web view and the page view sit on the scroll view's own object,
    // which is why callers can fetch either from the returned transform.
    go->AddComponent<devices::WebView>()->m_Url = std::string(devices::WebView::kLocalScheme) + aPage;
    auto* view = go->AddComponent<PageView>();
    view->m_ScrollRect = scroll;
    view->m_Title = aTitle;
    return static_cast<RectTransform*>(go->transform());
}

GameObject* BuildEULA() {
    RectTransform* content = nullptr;
    GameObject* root = MenuBuilder::FullScreen("SCREEN_EULA", content);
    auto* screen = root->AddComponent<ScreenEULA>();
    screen->m_BackBtn = MenuBuilder::BackButton(content);
    // The title is made with an empty term and handed to the page views, which have the page's own
    // title to show. It must therefore exist before PageScroll is called.
    LocalizedText* title = MenuBuilder::Title(content, "");
    const Vector2 size{1760, 1180};
    // The two views have the same place, size, page and title text, so they cover each other
    // exactly while both are active. A change to the licence page or its layout has to be made in
    // both lines.
    screen->m_AndroidEULA = PageScroll("AndroidEULA", content, {0, -90}, size, "licence", title)->gameObject();
    screen->m_IOSEULA = PageScroll("IOSEULA", content, {0, -90}, size, "licence", title)->gameObject();
    return root;
}

GameObject* BuildPrivacyPolicy() {
    RectTransform* content = nullptr;
    GameObject* root = MenuBuilder::FullScreen("SCREEN_PrivacyPolicy", content);
    auto* screen = root->AddComponent<ScreenPrivacyPolicy>();
    LocalizedText* title = MenuBuilder::Title(content, "");
    RectTransform* view = PageScroll("WebView", content, {0, -90}, {1760, 1180}, "privacy", title);
    // PageScroll returns only the transform, so the web view is fetched from the object it was
    // added to.
    screen->m_WebView = view->gameObject()->GetComponent<devices::WebView>();
    screen->m_CloseButton = MenuBuilder::IconButton("Close", content, "icon-close", {-120, -120}, Theme::kButtonSize,
                                                    Theme::kHighlight, {1, 1});
    return root;
}

GameObject* BuildSupportWebView() {
    RectTransform* window = nullptr;
    const Vector2 size{1840, 1380};
    GameObject* root = MenuBuilder::Popup("POPUP_SupportWebView", size, window);
    auto* popup = root->AddComponent<PopupSupportWebView>();
    LocalizedText* title =
        MenuBuilder::Text("Title", window, "", {0, size.y * 0.5f - 100}, {size.x - 400, 130}, kPopupTitleSize);
    // The page fills what the title leaves: 1380 - 260 = 1120 high around -80 reaches from -640 to
    // 480. The title's box starts at 525 and the window ends at -690, so there is a margin of 45
    // above and 50 below.
    RectTransform* view = PageScroll("WebView", window, {0, -80}, {size.x - 80, size.y - 260}, "support", title);
    popup->m_WebView = view->gameObject()->GetComponent<devices::WebView>();
    popup->m_CloseButton = CloseButton(window);
    return root;
}

GameObject* BuildOptions() {
    RectTransform* content = nullptr;
    GameObject* root = MenuBuilder::FullScreen("SCREEN_Options", content);
    auto* screen = root->AddComponent<ScreenOptions>();
    screen->m_BackBtn = MenuBuilder::BackButton(content);
    MenuBuilder::Title(content, "UI/SCREEN/Options/Title");

    RectTransform* panel = TemplateBuilder::Panel("Settings", content, {0, 170}, {1560, 680}, Theme::kPanel);
    // The three rows share these coordinates, taken from the panel's centre. Labels are in the
    // left column, small pictures or arrows at -280 and 620, and the main control at 170, halfway
    // between those two.
    const float labelX = -560, rowTop = 215, rowMiddle = 0, rowBottom = -215;
    MenuBuilder::Text("VolumeLabel", panel, "UI/SCREEN/Options/Volume", {labelX, rowTop}, {340, 120}, 64);
    // The pictures stand at the ends of the slider, which runs from -180 to 520, so each is 35
    // away from it. They only illustrate the direction and take no taps.
    for (const auto& [name, icon, x] :
         {std::tuple{"VolumeDown", "icon-volume-down", -280.0f}, std::tuple{"VolumeUp", "icon-volume-up", 620.0f}}) {
        ui::Image* picture =
            TemplateBuilder::MakeImage(name, panel, MenuBuilder::Sprite(icon), {x, rowTop}, {130, 130});
        picture->SetColor(Theme::kSecondary);
        picture->SetRaycastTarget(false);
    }
    ui::Slider* slider = TemplateBuilder::MakeSlider("Sound", panel, {170, rowTop}, {700, 72});
    // The object is renamed after it is made, so this is the name that a lookup by path has to
    // use, whatever the slider builder called it.
    slider->gameObject()->name = "SLD_Sound";
    screen->m_SoundSlider = slider;

    MenuBuilder::Text("LanguageLabel", panel, "UI/SCREEN/Options/Language", {labelX, rowMiddle}, {340, 120}, 64);
    screen->m_PreviousLanguage = MenuBuilder::IconButton("PreviousLanguage", panel, "icon-previous", {-280, rowMiddle});
    // This text has no term, because the name of the current language is written into it by code
    // and not looked up as a translation.
    screen->m_CurrentLanguage =
        MenuBuilder::Text("CurrentLanguage", panel, "", {170, rowMiddle}, {620, 140}, 80, Theme::kPrimary);
    screen->m_NextLanguage = MenuBuilder::IconButton("NextLanguage", panel, "icon-next", {620, rowMiddle});

    // Whether the comics' words are read aloud: a speaking head and a big switch.
    MenuBuilder::Text("ReadAloudLabel", panel, "UI/SCREEN/Options/ReadAloud", {labelX, rowBottom}, {340, 120}, 64);
    ui::Image* head = TemplateBuilder::MakeImage("ReadAloud", panel, MenuBuilder::Sprite("icon-read-aloud"),
                                                 {-280, rowBottom}, {170, 170});
    head->SetColor(Theme::kSecondary);
    head->SetRaycastTarget(false);
    screen->m_ReadAloud = Switch("ReadAloud", panel, {170, rowBottom});

    // Four buttons in a row, 360 apart and 330 wide, which leaves gaps of 30. The panel above ends
    // at 170 - 340 = -170 and the buttons begin at -280.
    const Vector2 size{330, 300};
    screen->m_ResetTutorial = MenuBuilder::Button("ResetTutorial", content, "UI/SCREEN/Options/ResetTutorial",
                                                  "icon-reset", {-540, -430}, size, Theme::kAccent);
    screen->m_EULAButton = MenuBuilder::Button("EULA", content, "UI/SCREEN/Options/Licence", "icon-book", {-180, -430},
                                               size, Theme::kSecondary);
    screen->m_PrivacyButton = MenuBuilder::Button("Privacy", content, "UI/SCREEN/Options/Privacy", "icon-lock",
                                                  {180, -430}, size, Theme::kHighlight);
    screen->m_SupportButton = MenuBuilder::Button("Support", content, "UI/SCREEN/Options/Support", "icon-help",
                                                  {540, -430}, size, Theme::kPrimary);

    // The confirmation sits right below the reset button, in the same column: the button ends at
    // -580 and the notice begins at -605. It is built hidden, and the screen gets the object
    // itself so that it can switch the whole notice on and off.
    RectTransform* notice = TemplateBuilder::Panel("ResetNotice", content, {-540, -660}, {640, 110}, Theme::kAccent);
    MenuBuilder::Text("ResetDone", notice, "UI/SCREEN/Options/ResetDone", {0, 0}, {600, 90}, 48);
    notice->gameObject()->SetActive(false);
    screen->m_ResetNotice = notice->gameObject();

    screen->m_TxtVersion = MenuBuilder::Text("Version", content, "", {-40, 30}, {420, 70}, 36, Theme::kInk, {1, 0});
    // With the pivot in the same corner as the anchor, the offset is measured from the box's own
    // bottom right corner: 40 in from the right and 30 up. With a centred pivot, half of the 420
    // wide box would lie beyond that point.
    static_cast<RectTransform*>(screen->m_TxtVersion->transform())->SetPivot({1, 0});
    return root;
}

}  // namespace

void RegisterMenuTemplates() {
    // Each path is also the name its builder gives to the root object, so the two have to be
    // changed together. The table holds functions and not finished trees; the lambdas are there
    // for the builders that need arguments or a step afterwards.
    const std::pair<const char*, std::function<GameObject*()>> templates[] = {
        {"SCREEN_MainMenu", BuildMainMenu},
        {"POPUP_Quit",
         [] {
             // The empty text term leaves the body out, so the title alone asks the question. The
             // selection below can be set only afterwards, because BuildQuestion is what adds the
             // component and fills its buttons.
             GameObject* root = BuildQuestion<PopupQuitGame>("POPUP_Quit", {1100, 760}, "icon-exit",
                                                             "UI/SCREEN/Quit/Question", "", "UI/SCREEN/Quit");
             // Enter stays in the app: leaving takes a step of its own.
             auto* popup = root->GetComponent<PopupQuitGame>();
             popup->m_FirstSelected = popup->m_NoButton;
             return root;
         }},
        {"POPUP_CameraRequired", BuildCameraRequired},
        {"POPUP_RecoverComic", BuildRecoverComic},
        {"POPUP_FTUEHome", BuildHomeHint},
        {"POPUP_FTUEScan", BuildScanHint},
        {"POPUP_FTUEEditComic",
         [] { return BuildTouchHint<PopupFTUEEditComic>("POPUP_FTUEEditComic", "UI/SCREEN/FTUE/TapPanel"); }},
        {"POPUP_FTUEEditPanel",
         [] { return BuildTouchHint<PopupFTUEEditPanel>("POPUP_FTUEEditPanel", "UI/SCREEN/FTUE/AddSticker"); }},
        {"POPUP_FTUEMyComic",
         [] { return BuildTouchHint<PopupFTUEMyComic>("POPUP_FTUEMyComic", "UI/SCREEN/FTUE/MyComic"); }},
        {"SCREEN_Options", BuildOptions},
        {"SCREEN_EULA", BuildEULA},
        {"SCREEN_PrivacyPolicy", BuildPrivacyPolicy},
        {"POPUP_Support",
         [] {
             // Unlike the quit question, this one has a body text, which is why its window is
             // higher: 900 puts the text at 0 and the answers at -260.
             return BuildQuestion<PopupSupport>("POPUP_Support", {1300, 900}, "icon-help", "UI/SCREEN/Support/Title",
                                                "UI/SCREEN/Support/Question", "UI/SCREEN/Support");
         }},
        {"POPUP_SupportWebView", BuildSupportWebView},
    };
    for (const auto& [path, builder] : templates)
        engine::Resources::RegisterTemplate(path, builder);
    // The desktop's camera settings page is a page of the app, shown in the support web view.
    devices::SystemIntents::SetPageOpener([](const std::string& aPage) {
        // Without a screen manager the opener returns false before anything is shown; otherwise it
        // passes on the manager's own result. The page travels as a std::any holding a
        // std::string, so the receiver has to cast to exactly that type.
        return ScreenManager::IsInstantiated() &&
               ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_SupportWebView, std::any(aPage),
                                                            EScreenHistory::None);
    });
}
