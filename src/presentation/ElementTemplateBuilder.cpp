/*
 * Builds the element templates of the comic views in code and registers each builder under its
 * resource path. Every builder creates a root object without a parent, adds its components, links
 * the references those components need and returns the root. The helpers at the top make the
 * rectangles and bubble texts that the builders share. Contents such as the photo, sticker picture
 * or bubble text stay blank or at defaults here and are filled in by the panel that instantiates
 * the template.
 */
#include "presentation/ElementTemplateBuilder.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ControllerBuilder.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Material.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/SelectionElement.h"
#include "presentation/ShadowRect.h"
#include "presentation/StickerElement.h"

namespace {

// A null parent makes a root object. The cast holds because the object is created with a
// RectTransform as its transform.
ui::RectTransform* NewRect(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::CreateWith<ui::RectTransform>(name, parent);
    auto* rt = static_cast<ui::RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    return rt;
}

ui::RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
    ui::RectTransform* rt = NewRect(name, parent, {0, 0});
    // With anchors on the parent's opposite corners, a size delta of zero means exactly the
    // parent's size, and the rectangle follows when the parent is resized.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
    return rt;
}

ui::TextBase* BubbleText(const std::string& name, engine::Transform* parent, bool plain) {
    ui::RectTransform* rt = Stretched(name, parent);
    // The casts give both branches the common base type, so the settings below apply to the plain
    // and the rich text alike.
    ui::TextBase* text = plain ? static_cast<ui::TextBase*>(rt->gameObject()->AddComponent<ui::Text>())
                               : static_cast<ui::TextBase*>(rt->gameObject()->AddComponent<ui::RichText>());
    text->SetFont(ui::Theme::kFont);
    text->SetBold(true);
    text->SetFontSize(ElementTemplateBuilder::BUBBLE_FONT_SIZE);
    // Text starts from the normal size and shrinks down to the minimum when it would not fit the
    // bubble.
    text->SetBestFit(true, ElementTemplateBuilder::BUBBLE_MIN_FONT_SIZE, ElementTemplateBuilder::BUBBLE_FONT_SIZE);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetColor(ui::Theme::kInk);
    // Keeps the text from catching touches meant for the bubble.
    text->SetRaycastTarget(false);
    text->SetText(" ");
    return text;
}

}  // namespace

// Registers functions, not finished objects. The three bubble paths share one builder, so each
// needs a lambda that fixes its type.
void ElementTemplateBuilder::Register() {
    using namespace ComicTemplatePaths;
    engine::Resources::RegisterTemplate(BLANK_COMIC, BlankComic);
    engine::Resources::RegisterTemplate(PANEL_PICTURE, PanelPicture);
    engine::Resources::RegisterTemplate(STICKER, StickerView);
    engine::Resources::RegisterTemplate(SPEECH_BUBBLE, [] { return Bubble(SpeechElement::Type::Speech); });
    engine::Resources::RegisterTemplate(THOUGHT_BUBBLE, [] { return Bubble(SpeechElement::Type::Thought); });
    engine::Resources::RegisterTemplate(NARRATION_BUBBLE, [] { return Bubble(SpeechElement::Type::Narration); });
    engine::Resources::RegisterTemplate(SELECTION, Selection);
    engine::Resources::RegisterTemplate(SHADOW_RECT, Shadow);
}

engine::GameObject* ElementTemplateBuilder::BlankComic() {
    ui::RectTransform* rt = NewRect("ComicBook", nullptr, {0, 0});
    engine::GameObject* go = rt->gameObject();
    auto* group = go->AddComponent<ui::HorizontalLayoutGroup>();
    group->m_Spacing = PAGE_SPACING;
    group->m_ChildAlignment = ui::TextAnchor::MiddleCenter;
    // The group only places the pages in a row; with control and expansion off they keep their own
    // sizes.
    group->m_ChildControlWidth = false;
    group->m_ChildControlHeight = false;
    group->m_ChildForceExpandWidth = false;
    group->m_ChildForceExpandHeight = false;
    // The root starts at size zero and takes its size from the pages plus the spacing between
    // them.
    auto* fitter = go->AddComponent<ui::ContentSizeFitter>();
    fitter->m_HorizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    fitter->m_VerticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    go->AddComponent<ComicBook>();
    return go;
}

engine::GameObject* ElementTemplateBuilder::PanelPicture() {
    ui::RectTransform* rt = NewRect("PanelPicture", nullptr, {1280, 720});
    engine::GameObject* go = rt->gameObject();
    auto* raw = go->AddComponent<ui::RawImage>();
    raw->SetRaycastTarget(false);
    // Each call makes a new material with the filter shader, the one whose values
    // ComicPanel::ApplyFilter sets.
    raw->SetMaterial(engine::Object::New<graphics::Material>(graphics::Shader::kPanelFilter));
    auto* fitter = go->AddComponent<ui::AspectRatioFitter>();
    // Only a starting ratio, matching 1280 by 720; ComicPanel::AddPicture replaces it by the
    // photo's own. EnvelopeParent makes the picture cover its parent, so parts of it may extend
    // beyond the edges.
    fitter->SetAspectRatio(16.0f / 9.0f);
    fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    return go;
}

engine::GameObject* ElementTemplateBuilder::StickerView() {
    ui::RectTransform* rt = NewRect("Sticker", nullptr, {STICKER_SIZE, STICKER_SIZE});
    engine::GameObject* go = rt->gameObject();
    auto* image = go->AddComponent<ui::Image>();
    // The rectangle is square, so a wide or tall sticker picture would be distorted without this.
    image->preserveAspect = true;
    auto* sticker = go->AddComponent<StickerElement>();
    sticker->image = image;
    return go;
}

// The numeric value of `type` indexes both arrays, so their order must match the enum: speech,
// thought, narration. A narration box gets 0.6 of the usual height, so 200 would become 120.
engine::GameObject* ElementTemplateBuilder::Bubble(SpeechElement::Type type) {
    static constexpr const char* kNames[] = {"SpeechBubble", "ThoughtBubble", "NarrationBubble"};
    static constexpr const char* kPictures[] = {"ui/bubble-speech", "ui/bubble-thought", "ui/bubble-narration"};
    const int kind = static_cast<int>(type);
    const bool narration = type == SpeechElement::Type::Narration;
    ui::RectTransform* rt =
        NewRect(kNames[kind], nullptr, {BUBBLE_WIDTH, narration ? BUBBLE_HEIGHT * 0.6f : BUBBLE_HEIGHT});
    engine::GameObject* go = rt->gameObject();
    ui::RectTransform* picture = Stretched("IMG_Bubble", rt);
    auto* image = picture->gameObject()->AddComponent<ui::Image>();
    image->SetSprite(engine::Resources::TryLoad<graphics::Sprite>(kPictures[kind]));
    auto* bubble = go->AddComponent<SpeechElement>();
    bubble->type = type;
    bubble->bubble = image;
    // Both texts are created after the picture and so are drawn on top of it. They fill the same
    // area, and only one is meant to show at a time.
    bubble->rText = BubbleText("TXT_Text", rt, false);
    bubble->aText = BubbleText("TXT_AsianText", rt, true);
    // The plain text starts hidden, which makes the rich text the default until a panel chooses
    // between them.
    bubble->aText->gameObject()->SetActive(false);
    bubble->ApplyTail();
    // The editor drives the tail through this integer (the bubble shows whatever it holds).
    auto controller = animation::ControllerBuilder(std::string(kNames[kind]) + "Tail")
                          .Int(SpeechElement::TAIL_PARAMETER, bubble->tailPosition)
                          .State("Tail")
                          .Build();
    // The controller is named after the bubble, "SpeechBubbleTail" for speech, and its integer
    // starts at the component's own tail position, so the two agree from the beginning.
    go->AddComponent<animation::Animator>()->SetController(controller);
    return go;
}

engine::GameObject* ElementTemplateBuilder::Selection() {
    ui::RectTransform* rt = NewRect("Selection", nullptr, {200, 200});
    engine::GameObject* go = rt->gameObject();
    auto* frame = go->AddComponent<ui::Image>();
    frame->SetSprite(engine::Resources::TryLoad<graphics::Sprite>("ui/panel-frame-outline"));
    frame->SetColor(ui::Theme::kHighlight);
    // The frame lies over the selected element and must let touches through to it; the rotate
    // button is a child with its own touch area.
    frame->SetRaycastTarget(false);
    auto* selection = go->AddComponent<SelectionElement>();
    selection->rectTransform = rt;
    ui::Button* rotate = ui::TemplateBuilder::MakeButton(
        "BTN_Rotate", rt, "", engine::Resources::TryLoad<graphics::Sprite>("ui/icon-rotate"), {0, 0},
        {ui::Theme::kMinButtonSize, ui::Theme::kMinButtonSize}, ui::Theme::kHighlight, {1, 1});
    selection->m_RotateButton = rotate;
    return go;
}

engine::GameObject* ElementTemplateBuilder::Shadow() {
    ui::RectTransform* rt = Stretched("ShadowRect", nullptr);
    engine::GameObject* go = rt->gameObject();
    auto* shadow = go->AddComponent<ShadowRect>();
    // The dimming adds up where bands overlap: with ordinary blending two layers of 0.6 darken to
    // 0.84, so the bands should meet at their edges rather than cross.
    const engine::Color dim{0, 0, 0, 0.6f};
    // Each band starts covering the screen; the values cut it back to the highlighted area's edge.
    auto band = [&](const char* name) {
        ui::RectTransform* b = Stretched(name, rt);
        auto* image = b->gameObject()->AddComponent<ui::Image>();
        image->SetColor(dim);
        return b;
    };
    shadow->shadowTop = band("IMG_ShadowTop");
    shadow->shadowLeft = band("IMG_ShadowLeft");
    shadow->shadowRight = band("IMG_ShadowRight");
    shadow->shadowBottom = band("IMG_ShadowBottom");
    return go;
}
