/*
 * Assembles the game-object trees of menu screens, popups, buttons and texts from
 * TemplateBuilder's parts. The two frame functions return the root and pass the container for the
 * caller's controls back through a reference parameter, after attaching a transition aimed at that
 * container by name. Icon buttons are ordinary buttons with an empty term, and button labels and
 * titles end in the same text function, so a change to either function reaches its callers here as
 * well. Nothing is kept between calls.
 */
#include "menus/MenuBuilder.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateBuilder.h"
#include "screens/AnimatedScreenTransition.h"
#include "widgets/Palette.h"
#include "widgets/TemplateParts.h"

using ui::TemplateBuilder;
using ui::Theme;

namespace {

ui::RectTransform* RectOf(engine::GameObject* go) {
    return static_cast<ui::RectTransform*>(go->transform());
}

void AddTransition(engine::GameObject* aRoot, const std::string& aScalePath) {
    animation::ScreenTransitionTiming timing;
    timing.scalePath = aScalePath;
    AnimatedScreenTransition::AddStandard(aRoot, timing);
}

}  // namespace

graphics::Sprite* MenuBuilder::Sprite(const std::string& aName) {
    return widgets::Icon(aName);
}

engine::GameObject* MenuBuilder::FullScreen(const std::string& aName, ui::RectTransform*& aContent) {
    engine::GameObject* root = TemplateBuilder::Screen(aName, "Main");
    ui::RectTransform* background =
        TemplateBuilder::StretchPanel("PNL_Background", root->transform(), 0, Theme::kBackground);
    if (graphics::Sprite* sunburst = Sprite("menu-background")) {
        ui::Image* picture = TemplateBuilder::MakeImage("IMG_Background", background, sunburst, {0, 0}, {0, 0});
        picture->preserveAspect = false;
        picture->SetRaycastTarget(false);
        // The picture was made with zero size and offset, so anchors on opposite corners stretch
        // it over the background whatever the canvas size.
        RectOf(picture->gameObject())->SetAnchors({0, 0}, {1, 1});
    }
    aContent = TemplateBuilder::StretchPanel("PNL_Content", root->transform(), 0, engine::Color(0, 0, 0, 0));
    // The panel is transparent but still has an image over the whole screen, so it is taken out of
    // hit testing.
    aContent->gameObject()->GetComponent<ui::Image>()->SetRaycastTarget(false);
    AddTransition(root, "PNL_Content");
    return root;
}

engine::GameObject* MenuBuilder::Popup(const std::string& aName, engine::Vector2 aSize, ui::RectTransform*& aWindow) {
    engine::GameObject* root = TemplateBuilder::Screen(aName, "Popup");
    TemplateBuilder::StretchPanel("PNL_Dim", root->transform(), 0, widgets::kDim);
    aWindow = TemplateBuilder::Panel("PNL_Window", root->transform(), {0, 0}, aSize, Theme::kPanel);
    // The dim is a sibling of the window and not on the scale path, so it keeps covering the
    // screen while the window is animated. The path has to match the name given above.
    AddTransition(root, "PNL_Window");
    return root;
}

SmartButton* MenuBuilder::Button(const std::string& aName, engine::Transform* aParent, const std::string& aTerm,
                                 const std::string& aIcon, engine::Vector2 aPosition, engine::Vector2 aSize,
                                 engine::Color aColor, engine::Vector2 aAnchor) {
    graphics::Sprite* icon = aIcon.empty() ? nullptr : Sprite(aIcon);
    SmartButton* button =
        widgets::MakeSmart(TemplateBuilder::MakeButton(aName, aParent, "", icon, aPosition, aSize, aColor, aAnchor));
    // IconButton relies on this exit: with no term there is no label, and the icon keeps the place
    // the template gave it.
    if (aTerm.empty())
        return button;
    const engine::Vector2 size = RectOf(button->gameObject())->sizeDelta();
    // About a quarter of the height, within limits: 420 gives 100.8 and is cut to 96, 290 gives
    // 69.6, and 200 gives 48 and is raised to 56.
    const float labelHeight = std::clamp(size.y * 0.24f, 56.0f, 96.0f);
    const float fontSize = std::min(Theme::kButtonLabelSize * 1.3f, labelHeight * 0.8f);
    const engine::Color ink = aColor == Theme::kAccent || aColor == Theme::kPanel ? Theme::kInk : Theme::kLightText;
    if (button->m_Icon) {
        // The smaller limit wins, so that icon and label both fit: on a 520 by 420 button the
        // width allows 322.4, the height 420 - 96 - 48 = 276, and the side is 276.
        const float side = std::min(size.x * 0.62f, size.y - labelHeight - 48);
        ui::RectTransform* rect = RectOf(button->m_Icon->gameObject());
        rect->SetSizeDelta({side, side});
        rect->SetAnchoredPosition({0, labelHeight * 0.5f + 8});
        Text("Label", button->transform(), aTerm, {0, -size.y * 0.5f + labelHeight * 0.5f + 16},
             {size.x - 32, labelHeight}, fontSize, ink);
    } else {
        Text("Label", button->transform(), aTerm, {0, 0}, {size.x - 32, size.y - 24}, fontSize, ink);
    }
    return button;
}

SmartButton* MenuBuilder::IconButton(const std::string& aName, engine::Transform* aParent, const std::string& aIcon,
                                     engine::Vector2 aPosition, float aSide, engine::Color aColor,
                                     engine::Vector2 aAnchor) {
    SmartButton* button = Button(aName, aParent, "", aIcon, aPosition, {aSide, aSide}, aColor, aAnchor);
    if (auto* picture = button->gameObject()->GetComponent<ui::Image>())
        picture->cornerRadius = std::max(aSide, Theme::kMinButtonSize) * 0.5f;
    return button;
}

LocalizedText* MenuBuilder::Text(const std::string& aName, engine::Transform* aParent, const std::string& aTerm,
                                 engine::Vector2 aPosition, engine::Vector2 aSize, float aFontSize,
                                 engine::Color aColor, engine::Vector2 aAnchor) {
    auto* go = engine::GameObject::CreateWith<ui::RectTransform>(TemplateBuilder::Prefixed("TXT_", aName), aParent);
    ui::RectTransform* rect = RectOf(go);
    // Both anchors on one point make the size delta the real size of the box.
    rect->SetAnchors(aAnchor, aAnchor);
    rect->SetSizeDelta(aSize);
    rect->SetAnchoredPosition(aPosition);
    auto* text = go->AddComponent<LocalizedText>();
    text->SetFont(Theme::kFont);
    text->SetBold(true);
    text->SetFontSize(aFontSize);
    // A long translation may shrink to 45 percent of the asked size but not below 16: 80 goes down
    // to 36, while 30 stops at 16.
    text->SetBestFit(true, std::max(16.0f, aFontSize * 0.45f), aFontSize);
    text->SetColor(aColor);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->m_Term = aTerm;
    return text;
}

LocalizedText* MenuBuilder::Title(engine::Transform* aParent, const std::string& aTerm) {
    ui::RectTransform* banner =
        TemplateBuilder::Panel("TitleBar", aParent, {0, -110}, {1100, 160}, Theme::kPanel, {0.5f, 1});
    banner->gameObject()->GetComponent<ui::Image>()->SetRaycastTarget(false);
    return Text("Title", banner, aTerm, {0, 0}, {1040, 140}, Theme::kTitleSize);
}

SmartButton* MenuBuilder::BackButton(engine::Transform* aParent) {
    return IconButton("Back", aParent, "icon-back", {120, -120}, Theme::kButtonSize, Theme::kSecondary, {0, 1});
}
