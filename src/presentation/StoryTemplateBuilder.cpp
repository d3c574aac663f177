/*
 * Registers a comic template and a preview template for the stories that have both a template link
 * and a starter in the catalogues. Both kinds are built from StoryPage, which lays out one page,
 * fills its panels, then applies the story's colours and title. StoryComic puts the starter's
 * pages under one root in order, while StoryPreview shrinks page 0 and switches off its editing
 * parts. The builders read the catalogues and keep no state of their own.
 */
#include "presentation/StoryTemplateBuilder.h"

#include <algorithm>

#include "comic/PremadeStory.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/ElementTemplateBuilder.h"
#include "presentation/PageTemplateBuilder.h"
#include "presentation/PanelNumber.h"
#include "presentation/SpeechElement.h"

// The factories capture just the story value and fetch the catalogues through Shared() when they
// run, so they don't depend on the reference passed here staying alive. A story without a starter
// must be skipped, because the builders look it up with at(), which throws for a missing key.
void StoryTemplateBuilder::Register(const ContentCatalogues& catalogues) {
    for (EPremadeStory story : engine::Enum<EPremadeStory>::Values()) {
        const std::string& link = (*catalogues.stories)[story].templateLink;
        if (link.empty() || !catalogues.storyStarters.count(story))
            continue;
        engine::Resources::RegisterTemplate(ComicTemplatePaths::STORY_STARTERS + link,
                                            [story] { return StoryComic(ContentCatalogues::Shared(), story); });
        engine::Resources::RegisterTemplate(ComicTemplatePaths::STORY_PREVIEWS + link,
                                            [story] { return StoryPreview(ContentCatalogues::Shared(), story); });
    }
}

engine::GameObject* StoryTemplateBuilder::StoryPage(const ContentCatalogues& catalogues, EPremadeStory story,
                                                    size_t pageIndex, engine::Transform* parent) {
    // Needs a story with a starter and a pageIndex below its page count; the index is not checked
    // here.
    const StoryStarter& starter = catalogues.storyStarters.at(story);
    const StoryStarterPage& data = starter.pages[pageIndex];
    const ComicLayout& layout = (*catalogues.layouts)[data.layout];
    engine::GameObject* page = PageTemplateBuilder::BuildPage(data.layout, layout, catalogues.storyPageSize, parent);
    auto* view = page->GetComponent<ComicPage>();
    view->locked = true;
    const std::vector<ComicPanel*> panels = page->GetComponentsInChildren<ComicPanel>(true);
    // Stops at the shorter list: with four panels in the layout and three in the data, the fourth
    // stays as BuildPage left it. Each panel's own imgSize goes into the conversion, so the page
    // must be built first.
    for (size_t i = 0; i < panels.size() && i < data.panels.size(); ++i)
        panels[i]->SetData(data.panels[i].ToPanelData(panels[i]->imgSize));

    const ColorSet& colors = (*catalogues.colors)[(*catalogues.stories)[story].colorSet];
    if (engine::Transform* background = page->transform()->Find("backgroundcolor")) {
        if (auto* image = background->gameObject()->GetComponent<ui::Image>())
            image->SetColor(colors.mainColor);
    }
    // Narration boxes alone take the secondary colour; speech and thought bubbles keep the colour
    // they were built with.
    for (SpeechElement* bubble : page->GetComponentsInChildren<SpeechElement>(true)) {
        if (bubble->type == SpeechElement::Type::Narration && bubble->bubble)
            bubble->bubble->SetColor(colors.secondaryColor);
    }
    if (auto* cover = page->GetComponentInChildren<ComicCover>(true)) {
        // The starter's own title is the initial value, there for when the lookup supplies no
        // other.
        std::string title = starter.title;
        localization::LocalizationManager::TryGetTranslation("CONTENT/" + (*catalogues.stories)[story].localizationName,
                                                             title);
        if (cover->coverFrame)
            cover->coverFrame->SetColor(colors.mainColor);
        if (cover->coverSubtitleFrame)
            cover->coverSubtitleFrame->SetColor(colors.secondaryColor);
        // Both text components get the same title, so the cover reads the same whichever of them
        // is shown.
        if (cover->coverText)
            cover->coverText->SetText(title);
        if (cover->coverAsianText)
            cover->coverAsianText->SetText(title);
    }
    page->name = "Page" + std::to_string(pageIndex) + "_" + engine::Enum<EComicLayouts>::Name(data.layout);
    return page;
}

engine::GameObject* StoryTemplateBuilder::StoryComic(const ContentCatalogues& catalogues, EPremadeStory story) {
    engine::GameObject* root = ElementTemplateBuilder::BlankComic();
    const StoryStarter& starter = catalogues.storyStarters.at(story);
    auto* premade = root->AddComponent<PremadeStory>();
    premade->story = story;
    // The root carries the layouts and music of the same starter that the pages below are built
    // from, so the two agree.
    premade->layouts = starter.Layouts();
    premade->music = starter.music;
    for (size_t p = 0; p < starter.pages.size(); ++p)
        StoryPage(catalogues, story, p, root->transform());
    return root;
}

engine::GameObject* StoryTemplateBuilder::StoryPreview(const ContentCatalogues& catalogues, EPremadeStory story) {
    engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>("StoryPreview");
    static_cast<ui::RectTransform*>(root->transform())->SetSizeDelta({PREVIEW_WIDTH, PREVIEW_HEIGHT});
    engine::GameObject* page = StoryPage(catalogues, story, 0, root->transform());
    // At 0.39 a page of about 1323 by 1892 units comes to the root's 516 by 738; changing the
    // scale means changing both preview sizes.
    page->transform()->SetLocalScale({PREVIEW_SCALE, PREVIEW_SCALE, 1});
    // A picture of the story, not a page to edit: nothing in it reacts to taps or plays.
    for (ComicPanel* panel : page->GetComponentsInChildren<ComicPanel>(true)) {
        panel->SetLocked(true);
        // Disabling the component leaves the panel's object active, unlike the badges below, whose
        // whole objects are switched off.
        panel->SetEnabled(false);
        if (panel->m_Button)
            panel->m_Button->SetInteractable(false);
    }
    for (PanelNumber* badge : page->GetComponentsInChildren<PanelNumber>(true))
        badge->gameObject()->SetActive(false);
    if (auto* view = page->GetComponent<ComicPage>())
        view->SetEnabled(false);
    if (auto* animator = page->GetComponent<animation::Animator>())
        animator->SetEnabled(false);
    return root;
}
