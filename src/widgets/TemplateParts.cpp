/*
 * Builds the widgets of screen templates on top of the toolkit's TemplateBuilder. Rect makes the
 * bare placed object, Stretch turns it into one that follows its parent, and Dialog and
 * PageScroller assemble larger pieces from these. Labels pass through Localized to follow the
 * language, and buttons pass through MakeSmart to gain their click sound.
 */
#include "widgets/TemplateParts.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "widgets/TextLocalizeTarget.h"

namespace widgets {

graphics::Sprite* Icon(const std::string& name) {
    return engine::Resources::TryLoad<graphics::Sprite>("ui/" + name);
}

ui::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                        engine::Vector2 size, engine::Vector2 anchor) {
    auto* go = engine::GameObject::CreateWith<ui::RectTransform>(name, parent);
    auto* rt = static_cast<ui::RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// With the anchors on the parent's corners, the size delta is the difference from the parent's
// size. An inset of 10 gives -20 on each axis, so a 1200 x 700 parent leaves 1180 x 680.
ui::RectTransform* Stretch(const std::string& name, engine::Transform* parent, float inset) {
    ui::RectTransform* rt = Rect(name, parent, {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({-2 * inset, -2 * inset});
    return rt;
}

ui::Image* Fill(ui::RectTransform* rect, engine::Color color, float radius) {
    auto* image = rect->gameObject()->AddComponent<ui::Image>();
    image->SetColor(color);
    image->cornerRadius = radius;
    return image;
}

ui::RectTransform* Dialog(engine::Transform* parent, const std::string& icon, ui::TextBase*& text) {
    using ui::Theme;
    // Created before the dialog, so that the dialog, a later sibling, is drawn over it.
    Fill(Stretch("PNL_Blocker", parent), engine::Color(Theme::kInk.r, Theme::kInk.g, Theme::kInk.b, 0.55f), 0);
    ui::RectTransform* dialog = ui::TemplateBuilder::Panel("PNL_Dialog", parent, {0, 0}, {1200, 700});
    // Measured from the dialog's centre, the icon covers heights 120 to 300 and the text -40 to
    // 100, which leaves the space below for the caller's buttons.
    ui::TemplateBuilder::MakeImage("IMG_Icon", dialog, Icon(icon), {0, 210}, {180, 180})->SetRaycastTarget(false);
    text = ui::TemplateBuilder::Label("TXT_Description", dialog, "", {0, 30}, {1100, 140}, Theme::kTitleSize * 0.7f,
                                      Theme::kInk);
    text->SetRaycastTarget(false);
    return dialog;
}

// Only the viewport is set here; the caller supplies the content. Unrestricted movement keeps the
// view from pulling a page back to the content's bounds.
ui::ScrollRect* PageScroller(engine::Transform* parent) {
    ui::RectTransform* scroll = Stretch("PNL_ScrollRect", parent);
    auto* scrollRect = scroll->gameObject()->AddComponent<ui::ScrollRect>();
    scrollRect->horizontal = false;
    scrollRect->vertical = false;
    scrollRect->inertia = false;
    scrollRect->movementType = ui::ScrollRect::MovementType::Unrestricted;
    // The screen turns the pages: the keyboard focus stays on the page in sight.
    scrollRect->followFocus = false;
    scrollRect->viewport = Stretch("PNL_ViewportContainer", scroll);
    return scrollRect;
}

ui::TextBase* Localized(ui::TextBase* text, const std::string& term) {
    engine::GameObject* go = text->gameObject();
    go->AddComponent<TextLocalizeTarget>();
    go->AddComponent<localization::Localize>()->SetTerm(term);
    return text;
}

// Loads the translations before the lookup, so a template can be built before anything else has
// used them.
std::string English(const std::string& term) {
    std::string text;
    localization::LocalizationManager::EnsureLoaded();
    return localization::LocalizationManager::TryGetTranslation(term, text) ? text : term;
}

// The label starts with the translated text, and the same term is then attached to it for later
// language changes.
ui::TextBase* Text(const std::string& name, engine::Transform* parent, const std::string& term,
                   engine::Vector2 position, engine::Vector2 size, float fontSize, engine::Color color) {
    return Localized(ui::TemplateBuilder::Label(name, parent, English(term), position, size, fontSize, color), term);
}

// The picture is read before the plain button is destroyed, and the destruction is immediate so
// that the object does not carry two buttons at once. The caller's `plain` pointer is invalid
// afterwards; use the returned button.
SmartButton* MakeSmart(ui::Button* plain) {
    engine::GameObject* go = plain->gameObject();
    ui::Graphic* target = plain->GetTargetGraphic();
    engine::Object::DestroyImmediate(plain);
    auto* button = go->AddComponent<SmartButton>();
    button->SetTargetGraphic(target);
    button->SetSoundId(kClickSound);
    // Without a child of this name `m_Icon` stays empty, and SetIconSprite then does nothing.
    if (engine::Transform* icon = go->transform()->Find("IMG_Icon"))
        button->m_Icon = icon->gameObject()->GetComponent<ui::Image>();
    return button;
}

SmartButton* Button(const std::string& name, engine::Transform* parent, const std::string& term, graphics::Sprite* icon,
                    engine::Vector2 position, engine::Vector2 size, engine::Color color, engine::Vector2 anchor) {
    SmartButton* button = MakeSmart(ui::TemplateBuilder::MakeButton(name, parent, term.empty() ? "" : English(term),
                                                                    icon, position, size, color, anchor));
    // The label is part of the button's picture: taps on it are the button's.
    if (engine::Transform* label = button->transform()->Find("TXT_Label"); label && !term.empty()) {
        // An empty term skips this step, so a button with only an icon gets no localiser.
        if (auto* text = label->gameObject()->GetComponent<ui::TextBase>())
            Localized(text, term)->SetRaycastTarget(false);
    }
    return button;
}

}  // namespace widgets
