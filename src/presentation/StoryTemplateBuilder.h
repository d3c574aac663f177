#pragma once
// Builds the comic templates of the story starters ("StoryStarters/<templateLink>": a comic view whose pages carry
// the story's pre-made panels, with PremadeStory on the root) and their previews ("Story/<templateLink>": the
// story's cover at thumbnail size, for the story chooser).
#include "comic/ContentCatalogues.h"
#include "comic/EPremadeStory.h"
#include "platform/engine/GameObject.h"

class StoryTemplateBuilder {
public:
    static constexpr float PREVIEW_SCALE = 0.39f;
    static constexpr float PREVIEW_WIDTH = 516;
    static constexpr float PREVIEW_HEIGHT = 738;

    static void Register(const ContentCatalogues& catalogues);
    static engine::GameObject* StoryComic(const ContentCatalogues& catalogues, EPremadeStory story);
    static engine::GameObject* StoryPreview(const ContentCatalogues& catalogues, EPremadeStory story);

private:
    // One page of the story under `parent`, coloured with the story's colour set, its panels filled.
    static engine::GameObject* StoryPage(const ContentCatalogues& catalogues, EPremadeStory story, size_t pageIndex,
                                         engine::Transform* parent);
};
