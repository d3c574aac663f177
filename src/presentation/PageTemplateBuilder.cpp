/*
 * Assembles page views as object trees from layout data, with panel rectangles and shapes given as
 * fractions of the page. Register stores a builder per layout, and running it calls BuildPage,
 * which lays down the background, the cover art if needed, the panels and finally the playback
 * components. Creation order matters throughout, since later siblings draw over earlier ones.
 * Lookups such as the cover banner's, and the animation's path to the panel root, rely on the
 * object names given here.
 */
#include "presentation/PageTemplateBuilder.h"

#include <cstdio>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/PageTravel.h"
#include "presentation/PanelNumber.h"
#include "presentation/PanelShape.h"
#include "widgets/SmartButton.h"

namespace {

constexpr engine::Color kPaper{1, 1, 1, 1};
constexpr engine::Color kEmptyPanel{0.91f, 0.95f, 1.0f, 1};
constexpr engine::Color kShadow{0.122f, 0.114f, 0.212f, 0.35f};

// Anchors are fractions of the parent. With stretched anchors the inset is taken off both sides,
// so an inset of 14 gives a size delta of -28. With equal anchors and no inset the size is zero
// until the caller sets it, as the number badge does.
ui::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                        engine::Vector2 anchorMax, engine::Vector2 inset = {0, 0}, engine::Vector2 offset = {0, 0}) {
    engine::GameObject* go = engine::GameObject::CreateWith<ui::RectTransform>(name, parent);
    auto* rt = static_cast<ui::RectTransform*>(go->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    rt->SetAnchoredPosition(offset);
    return rt;
}

// Both text classes are set up through their common base, so the two titles differ in class alone.
// Best fit lets the size drop from 120 to 48 for long titles.
ui::TextBase* Title(const std::string& name, engine::Transform* parent, bool plain) {
    ui::RectTransform* rt = Rect(name, parent, {0.14f, 0.26f}, {0.86f, 0.8f});
    ui::TextBase* t = plain ? static_cast<ui::TextBase*>(rt->gameObject()->AddComponent<ui::Text>())
                            : static_cast<ui::TextBase*>(rt->gameObject()->AddComponent<ui::RichText>());
    t->SetFont(ui::Theme::kFont);
    t->SetBold(true);
    t->SetFontSize(PageTemplateBuilder::TITLE_FONT_SIZE);
    t->SetBestFit(true, 48, PageTemplateBuilder::TITLE_FONT_SIZE);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    t->SetColor(ui::Theme::kLightText);
    t->SetRaycastTarget(false);
    t->SetText(" ");
    return t;
}

}  // namespace

std::string PageTemplateBuilder::PanelName(int index) {
    char name[32];
    // Numbers start at 1 and are padded to at least two digits: index 0 gives "BTN_Panel01", index
    // 9 "BTN_Panel10".
    std::snprintf(name, sizeof name, "BTN_Panel%02d", index + 1);
    return name;
}

void PageTemplateBuilder::Register(const ContentCatalogues& catalogues) {
    for (EComicLayouts key : engine::Enum<EComicLayouts>::Values()) {
        const ComicLayout& layout = (*catalogues.layouts)[key];
        // A layout without a template path has nothing to be registered under.
        if (layout.pageTemplate.empty())
            continue;
        const engine::Vector2 size = catalogues.pageSize;
        // The layout is captured by copy, so the builder can run later without the catalogue, and
        // later changes to the catalogue don't reach it.
        engine::Resources::RegisterTemplate(layout.pageTemplate,
                                            [key, layout, size] { return BuildPage(key, layout, size); });
    }
}

engine::GameObject* PageTemplateBuilder::BuildPage(EComicLayouts layoutType, const ComicLayout& layout,
                                                   engine::Vector2 pageSize, engine::Transform* parent) {
    engine::GameObject* go =
        engine::GameObject::CreateWith<ui::RectTransform>(engine::Enum<EComicLayouts>::Name(layoutType), parent);
    auto* root = static_cast<ui::RectTransform*>(go->transform());
    root->SetSizeDelta(pageSize);
    // Clips the panels to the page while playback enlarges them beyond its edges.
    go->AddComponent<ui::RectMask2D>();

    auto* background = Rect("backgroundcolor", root, {0, 0}, {1, 1})->gameObject()->AddComponent<ui::Image>();
    background->SetColor(kPaper);
    background->SetRaycastTarget(false);
    if (layoutType == EComicLayouts::Cover)
        BuildCover(root);
    // The panels share one parent, which PageTravel scales and moves; the background and cover art
    // are outside it and stay still.
    ui::RectTransform* panels = Rect(ComicPage::PAGE_PANEL_ROOT, root, {0, 0}, {1, 1});
    for (size_t i = 0; i < layout.panels.size(); ++i)
        BuildPanel(panels, static_cast<int>(i), layout.panels[i], pageSize);
    if (layoutType == EComicLayouts::Cover) {
        // The title banner sits over the page, above the cover panel, so the panel's number stands in its lower
        // corner, where the banner never covers it (nor does the zoom of the playback).
        if (engine::Transform* banner = root->Find("IMG_CoverSubtitle"))
            banner->SetAsLastSibling();
        for (PanelNumber* number : panels->GetComponentsInChildren<PanelNumber>(true)) {
            auto* badge = static_cast<ui::RectTransform*>(number->transform());
            // Moves the badge from the top left corner to the bottom left, so the vertical inset
            // becomes positive.
            badge->SetAnchors({0, 0}, {0, 0});
            badge->SetAnchoredPosition({BADGE_INSET, BADGE_INSET});
        }
    }

    auto* page = go->AddComponent<ComicPage>();
    page->currentLayout = layoutType;
    page->al = go->AddComponent<audio::AudioSource>();
    auto* animator = go->AddComponent<animation::Animator>();
    // The animator sits on the page root because the clips address the panel root by a path
    // relative to it.
    animator->SetController(PageTravel::Controller(engine::Enum<EComicLayouts>::Name(layoutType), layout, pageSize));
    page->mAnimator = animator;
    return go;
}

void PageTemplateBuilder::BuildPanel(engine::Transform* page, int index, const ComicLayoutPanel& panel,
                                     engine::Vector2 pageSize) {
    const engine::Rect r = panel.rect;
    ui::RectTransform* rt = Rect(PanelName(index), page, r.min(), r.max());
    // The panel's size in page units: a width of 0.5 on a page 1000 wide is 500.
    const engine::Vector2 size{r.width * pageSize.x, r.height * pageSize.y};

    // The outline in the panel's own rect (normalised) and, moved in by the frame, in the picture mask's rect.
    std::vector<engine::Vector2> outline, maskOutline;
    // Without a shape both outlines stay empty, and PanelShape falls back to a rounded rectangle.
    if (!panel.shape.empty()) {
        std::vector<engine::Vector2> units;
        for (engine::Vector2 p : panel.shape) {
            // Shape points are page fractions like the rect, so they are rebased onto it: with x
            // 0.5 and width 0.4, a point at 0.7 becomes 0.5.
            const engine::Vector2 local{(p.x - r.x) / r.width, (p.y - r.y) / r.height};
            outline.push_back(local);
            units.push_back({local.x * size.x, local.y * size.y});
        }
        // The inset is done in page units because the border must be equally thick in both
        // directions, which normalised points of a non-square panel would not give. The result is
        // then normalised to the mask's smaller rect: in a panel 428 wide, x = 14 becomes 0 and x
        // = 414 becomes 1.
        for (engine::Vector2 p : PanelShape::Inset(units, BORDER))
            maskOutline.push_back({(p.x - BORDER) / (size.x - 2 * BORDER), (p.y - BORDER) / (size.y - 2 * BORDER)});
    }
    auto shape = [&](ui::RectTransform* on, engine::Color color, float radius, const std::vector<engine::Vector2>& o) {
        auto* s = on->gameObject()->AddComponent<PanelShape>();
        s->SetColor(color);
        s->cornerRadius = radius;
        s->outline = o;
        return s;
    };

    // The panel itself catches taps over its whole shape.
    PanelShape* hit = shape(rt, engine::Color::clear(), FRAME_RADIUS, outline);
    // Shifted right and down by 14, and created before the frame so that the frame covers all but
    // the shifted edge. The decorations here turn raycasts off, leaving taps to the clear shape on
    // the panel itself.
    shape(Rect("IMG_FrameEffect", rt, {0, 0}, {1, 1}, {0, 0}, {SHADOW_OFFSET, -SHADOW_OFFSET}), kShadow, FRAME_RADIUS,
          outline)
        ->SetRaycastTarget(false);
    shape(Rect("IMG_Frame", rt, {0, 0}, {1, 1}), ui::Theme::kInk, FRAME_RADIUS, outline)->SetRaycastTarget(false);
    ui::RectTransform* scale = Rect("PNL_Scale", rt, {0, 0}, {1, 1});
    ui::RectTransform* maskRect = Rect("MASK_Picture", scale, {0, 0}, {1, 1}, {BORDER, BORDER});
    // The inner corners are rounded a little less than the frame's: 24 - 7 = 17.
    PanelShape* maskShape = shape(maskRect, kEmptyPanel, FRAME_RADIUS - BORDER * 0.5f, maskOutline);
    maskShape->SetRaycastTarget(false);
    // The mask clips its children to the PanelShape on the same object; showing its graphic leaves
    // the pale fill visible behind them.
    maskRect->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = true;

    // Follows the shorter side, so the icon fits wide and tall panels alike: 500x300 gives 66.
    const float iconSide = std::min(size.x, size.y) * 0.22f;
    engine::GameObject* iconGo = engine::GameObject::CreateWith<ui::RectTransform>(ComicPanel::ICON_NAME, maskRect);
    static_cast<ui::RectTransform*>(iconGo->transform())->SetSizeDelta({iconSide, iconSide});
    auto* icon = iconGo->AddComponent<ui::Image>();
    icon->SetSprite(engine::Resources::TryLoad<graphics::Sprite>("ui/icon-camera"));
    icon->preserveAspect = true;
    icon->SetRaycastTarget(false);

    // Attached to the panel and not to the mask, so the picture's outline does not cut it. Both
    // anchors are the top left corner, hence the negative vertical inset below.
    ui::RectTransform* badge = Rect("PNL_Number", rt, {0, 1}, {0, 1});
    badge->SetSizeDelta({BADGE_SIZE, BADGE_SIZE});
    badge->SetAnchoredPosition({BADGE_INSET, -BADGE_INSET});
    badge->gameObject()->AddComponent<PanelNumber>();
    auto* disc = badge->gameObject()->AddComponent<ui::Image>();
    disc->SetColor(ui::Theme::kPrimary);
    // Half the side as radius turns the square into a circle.
    disc->cornerRadius = BADGE_SIZE * 0.5f;
    disc->SetRaycastTarget(false);
    auto* number = Rect("TXT_Number", badge, {0, 0}, {1, 1})->gameObject()->AddComponent<ui::RichText>();
    number->SetFont(ui::Theme::kFont);
    number->SetBold(true);
    number->SetFontSize(BADGE_SIZE * 0.6f);
    number->SetAlignment(ui::TextAnchor::MiddleCenter);
    number->SetColor(ui::Theme::kLightText);
    number->SetRaycastTarget(false);
    number->SetText(std::to_string(index + 1));

    auto* button = rt->gameObject()->AddComponent<SmartButton>();
    button->SetTargetGraphic(hit);
    button->SetSoundId("UIClick");
    auto* view = rt->gameObject()->AddComponent<ComicPanel>();
    view->placeholder = icon;
    view->m_Button = button;
    // The picture area inside the frame, in page units: a 428x328 panel leaves 400x300.
    view->imgSize = {size.x - 2 * BORDER, size.y - 2 * BORDER};
    // A new record per panel keeps `data` non-null and unshared within the page.
    view->data = std::make_shared<ComicPanelData>();
}

void PageTemplateBuilder::BuildCover(engine::Transform* page) {
    ui::RectTransform* cover = Rect("PNL_Cover", page, {0, 0}, {1, 1});
    auto* component = cover->gameObject()->AddComponent<ComicCover>();
    auto* frame = Rect("IMG_CoverFrame", cover, {0, 0}, {1, 1})->gameObject()->AddComponent<ui::Image>();
    frame->SetSprite(engine::Resources::TryLoad<graphics::Sprite>("art/frames/cover-frame-portrait"));
    frame->SetRaycastTarget(false);
    // The banner hangs directly under the page, not under the cover object, so BuildPage can find
    // it by name and raise it above the panels.
    ui::RectTransform* bannerRect = Rect("IMG_CoverSubtitle", page, {0.05f, 0.775f}, {0.95f, 0.975f});
    auto* banner = bannerRect->gameObject()->AddComponent<ui::Image>();
    banner->SetSprite(engine::Resources::TryLoad<graphics::Sprite>("art/frames/title-banner"));
    banner->preserveAspect = true;
    banner->SetRaycastTarget(false);
    component->coverFrame = frame;
    component->coverSubtitleFrame = banner;
    component->coverText = Title("TXT_Title", bannerRect, false);
    component->coverAsianText = Title("TXT_TitleAsian", bannerRect, true);
    // Both titles fill the same area, so one of them starts hidden.
    component->coverAsianText->gameObject()->SetActive(false);
}
