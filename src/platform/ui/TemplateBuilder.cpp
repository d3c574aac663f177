/*
 * Builds ready-made UI objects in code: screens, panels, images, labels, buttons, toggles, sliders
 * and scroll lists. Each builder creates a rect with NewRect, adds its components and wires them
 * together, and the larger ones reuse the smaller helpers. Stretch turns a fixed rect into one
 * that follows its parent. Sizes, colours and fonts come mostly from Theme, and object names get a
 * prefix for their kind. The caller gets the main component or rect back and can adjust it
 * further.
 */
#include "platform/ui/TemplateBuilder.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace ui {

namespace {

// Both anchors lie on one point, so the size delta is the full size and the position is measured
// from that point.
RectTransform* NewRect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                       engine::Vector2 size, engine::Vector2 anchor) {
    auto* go = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// With anchors at the parent's corners the size delta is a difference from the parent's size. An
// inset of 20 gives -40, so a 400 wide parent holds a 360 wide rect. The margins are equal on both
// sides when the pivot is central.
RectTransform* Stretch(RectTransform* rt, float inset) {
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({-2 * inset, -2 * inset});
    return rt;
}

Image* RoundedImage(RectTransform* rt, engine::Color color, float radius) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetColor(color);
    img->cornerRadius = radius;
    return img;
}

}  // namespace

std::string TemplateBuilder::Prefixed(const std::string& prefix, const std::string& name) {
    // Searching backwards from position 0 can match only at the start. Shop becomes PNL_Shop,
    // while PNL_Shop stays as it is.
    return name.rfind(prefix, 0) == 0 ? name : prefix + name;
}

engine::GameObject* TemplateBuilder::Screen(const std::string& name, const std::string& sortingLayer,
                                            engine::Transform* parent) {
    auto* go = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = Theme::kReferenceResolution;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingLayerName = sortingLayer;
    // Gives the screen its own place in the sorting order, taken from the layer name, even when it
    // is nested under another canvas.
    canvas->overrideSorting = true;
    // Controls below ask the canvas groups above them whether they may be used, so this one
    // component can switch the whole screen's controls off.
    go->AddComponent<CanvasGroup>();
    return go;
}

RectTransform* TemplateBuilder::Panel(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                      engine::Vector2 size, engine::Color color, engine::Vector2 anchor) {
    RectTransform* rt = NewRect(Prefixed("PNL_", name), parent, position, size, anchor);
    RoundedImage(rt, color, Theme::kPanelRadius);
    return rt;
}

RectTransform* TemplateBuilder::StretchPanel(const std::string& name, engine::Transform* parent, float inset,
                                             engine::Color color) {
    // The position, size and anchor passed to NewRect are placeholders that Stretch replaces.
    RectTransform* rt = Stretch(NewRect(Prefixed("PNL_", name), parent, {0, 0}, {0, 0}, {0.5f, 0.5f}), inset);
    // Without an inset the panel meets its parent's edges, where rounded corners would leave gaps.
    RoundedImage(rt, color, inset > 0 ? Theme::kPanelRadius : 0);
    return rt;
}

Image* TemplateBuilder::MakeImage(const std::string& name, engine::Transform* parent, graphics::Sprite* sprite,
                                  engine::Vector2 position, engine::Vector2 size, engine::Vector2 anchor) {
    RectTransform* rt = NewRect(Prefixed("IMG_", name), parent, position, size, anchor);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    // The given size is a box to fit into, so a sprite of another shape is not distorted.
    img->preserveAspect = true;
    return img;
}

TextBase* TemplateBuilder::Label(const std::string& name, engine::Transform* parent, const std::string& text,
                                 engine::Vector2 position, engine::Vector2 size, float fontSize, engine::Color color,
                                 bool plainText, engine::Vector2 anchor) {
    RectTransform* rt = NewRect(Prefixed("TXT_", name), parent, position, size, anchor);
    // Both kinds are used through TextBase from here on. RichText takes out link tags and
    // interprets style tags, so plainText suits strings whose angle brackets must stay visible.
    TextBase* t = plainText ? static_cast<TextBase*>(rt->gameObject()->AddComponent<Text>())
                            : static_cast<TextBase*>(rt->gameObject()->AddComponent<RichText>());
    t->SetText(text);
    t->SetFont(Theme::kFont);
    t->SetBold(true);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    // Labels often lie on top of controls and would otherwise take the presses meant for them.
    t->SetRaycastTarget(false);
    return t;
}

Button* TemplateBuilder::MakeButton(const std::string& name, engine::Transform* parent, const std::string& label,
                                    graphics::Sprite* icon, engine::Vector2 position, engine::Vector2 size,
                                    engine::Color color, engine::Vector2 anchor) {
    // The requested size is only a wish: each side is raised to the minimum so the button stays
    // large enough to touch. All measures below use the raised size.
    size = {std::max(size.x, Theme::kMinButtonSize), std::max(size.y, Theme::kMinButtonSize)};
    RectTransform* rt = NewRect(Prefixed("BTN_", name), parent, position, size, anchor);
    Image* background = RoundedImage(rt, color, Theme::kButtonRadius);
    auto* button = rt->gameObject()->AddComponent<Button>();
    // The background takes the state tint, while icon and label keep their own colours.
    button->SetTargetGraphic(background);
    bool hasLabel = !label.empty();
    // The strip takes 30 percent of the height, capped by the label font size. A 200 high button
    // gives at most 60.
    float labelHeight = hasLabel ? std::min(size.y * 0.3f, Theme::kButtonLabelSize * 1.4f) : 0.0f;
    if (icon) {
        // The icon is a square in the space above the strip. For 200 by 200 with a strip of 60 the
        // side is 140 * 0.7, or 98.
        float side = std::min(size.x, size.y - labelHeight) * 0.7f;
        // Raising the icon by half the strip height centres it in the space left above the label.
        Image* img = MakeImage("IMG_Icon", rt, icon, {0, labelHeight * 0.5f}, {side, side});
        img->SetRaycastTarget(false);
    }
    if (hasLabel) {
        // Puts the strip at the bottom with 8 units to spare: for a height of 200 and a strip of
        // 60 the centre is at -100 + 30 + 8, or -62. Without an icon the label is centred and may
        // use the whole button except for a margin.
        float y = icon ? -size.y * 0.5f + labelHeight * 0.5f + 8 : 0;
        // A label longer or taller than its strip (a small button, a long translation) shrinks to fit it.
        Label("TXT_Label", rt, label, {0, y}, {size.x - 16, icon ? labelHeight : size.y - 16}, Theme::kButtonLabelSize,
              Theme::kLightText)
            ->SetBestFit(true, Theme::kButtonLabelSize * 0.5f, Theme::kButtonLabelSize);
    }
    return button;
}

Toggle* TemplateBuilder::MakeToggle(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                    bool isOn, engine::Vector2 anchor) {
    engine::Vector2 size{Theme::kMinButtonSize, Theme::kMinButtonSize};
    RectTransform* rt = NewRect(Prefixed("TOGGLE_", name), parent, position, size, anchor);
    // The root rect has no image of its own, so this background is what is seen and pressed.
    Image* box = RoundedImage(Stretch(NewRect("IMG_Background", rt, {0, 0}, {0, 0}, {0.5f, 0.5f}), 0),
                              Theme::kLightText, Theme::kButtonRadius);
    Image* check = RoundedImage(Stretch(NewRect("IMG_Check", rt, {0, 0}, {0, 0}, {0.5f, 0.5f}), 20), Theme::kSecondary,
                                Theme::kButtonRadius * 0.6f);
    // The mark lies over the box, so presses have to pass through it.
    check->SetRaycastTarget(false);
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    toggle->SetTargetGraphic(box);
    // The graphic is handed over before the state is set, so the toggle already knows its mark.
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(isOn);
    // Shows or hides the mark through alpha at once, so it matches isOn from the start.
    check->SetTint(isOn ? engine::Color::white() : engine::Color(1, 1, 1, 0));
    return toggle;
}

Slider* TemplateBuilder::MakeSlider(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                    engine::Vector2 size, float minValue, float maxValue, engine::Vector2 anchor) {
    // Keeps the track thick enough to hit; half the height as corner radius then gives round ends.
    size.y = std::max(size.y, Theme::kMinButtonSize * 0.5f);
    RectTransform* rt = NewRect(Prefixed("PNL_", name), parent, position, size, anchor);
    RoundedImage(rt, Theme::kTrack, size.y * 0.5f);
    // The slider measures the pointer against the parent of the fill, so this area must span the
    // whole track and keep its size while the fill changes.
    RectTransform* area = Stretch(NewRect("PNL_FillArea", rt, {0, 0}, {0, 0}, {0.5f, 0.5f}), 0);
    RectTransform* fill = NewRect("IMG_Fill", area, {0, 0}, {0, 0}, {0, 0});
    RoundedImage(fill, Theme::kAccent, size.y * 0.5f)->SetRaycastTarget(false);
    RectTransform* handleArea = Stretch(NewRect("PNL_HandleArea", rt, {0, 0}, {0, 0}, {0.5f, 0.5f}), 0);
    // The knob is larger than the track and never below the minimum touch size.
    float knob = std::max(size.y * 1.6f, Theme::kMinButtonSize);
    RectTransform* handle = NewRect("IMG_Handle", handleArea, {0, 0}, {knob, knob}, {0, 0.5f});
    RoundedImage(handle, Theme::kPrimary, knob * 0.5f);
    // The handle will be stretched over the track's height, so its height delta is only the
    // excess. A track of 50 and a knob of 80 need 30, and 50 + 30 gives 80 again.
    handle->SetSizeDelta({knob, knob - size.y});
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    // Both rects are assigned before the range, because each range setter redraws through them.
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetTargetGraphic(handle->gameObject()->GetComponent<Image>());
    // Between these two calls the range can be reversed, which the clamping allows. For 5 to 10 it
    // is first 5 to 1 and the value becomes 1, then the new maximum lifts it to 5.
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    // Needed for a negative minimum: with -5 to 10 the default value 0 is in range and would
    // otherwise stay.
    slider->SetValueWithoutNotify(minValue);
    // These are the anchors of a slider at its minimum, an empty fill and a handle at the left
    // end, written out because setting an unchanged value does not redraw.
    fill->SetAnchors({0, 0}, {0, 1});
    handle->SetAnchors({0, 0}, {0, 1});
    return slider;
}

ScrollRect* TemplateBuilder::ScrollList(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                        engine::Vector2 size, bool vertical, engine::Vector2 anchor) {
    RectTransform* rt = Panel(name, parent, position, size, Theme::kPanel, anchor);
    RectTransform* viewport =
        Stretch(NewRect("MASK_Viewport", rt, {0, 0}, {0, 0}, {0.5f, 0.5f}), Theme::kPadding * 0.5f);
    // Cuts off the part of the content that lies outside the viewport.
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = NewRect("PNL_Content", viewport, {0, 0}, {0, 0}, {0, 1});
    // The scroll rect places content smaller than the view by its pivot, so a short list starts at
    // the top left instead of floating in the middle.
    content->SetPivot({0, 1});
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    HorizontalOrVerticalLayoutGroup* group;
    if (vertical) {
        // Width follows the viewport and height is left to the fitter, which sizes the content to
        // its children. This growing height is what makes the list scrollable.
        content->SetAnchors({0, 1}, {1, 1});
        group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
        group->m_ChildForceExpandHeight = false;
        // Items keep the height they were given, neither stretched nor resized by the group.
        group->m_ChildControlHeight = false;
    } else {
        // The same arrangement turned round: height follows the viewport and width grows with the
        // items.
        content->SetAnchors({0, 0}, {0, 1});
        group = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        fitter->m_HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        group->m_ChildForceExpandWidth = false;
        group->m_ChildControlWidth = false;
    }
    group->m_Spacing = Theme::kSpacing;
    group->m_ChildAlignment = TextAnchor::MiddleCenter;
    // Padding takes whole numbers, so a fraction in the spacing is cut off here.
    group->m_Padding = {static_cast<int>(Theme::kSpacing), static_cast<int>(Theme::kSpacing),
                        static_cast<int>(Theme::kSpacing), static_cast<int>(Theme::kSpacing)};
    auto* scroll = rt->gameObject()->AddComponent<ScrollRect>();
    // The content and viewport built above are tied to the scroll component, and only the axis
    // along which the content grows may move.
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    return scroll;
}

}  // namespace ui
