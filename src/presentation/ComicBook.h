#pragma once
// The root of a comic view: the pages side by side (the cover first), lined up by a horizontal layout group.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/HorizontalLayoutGroup.h"

class ComicPage;

class ComicBook : public engine::Behaviour {
public:
    engine::Ref<ui::HorizontalLayoutGroup> layoutGroup;
    std::vector<engine::Ref<ComicPage>> comicBookPages;  // hidden pages included

    // Refreshes `comicBookPages` (this also runs every frame).
    void GetPages();
    // Activates every page.
    void UnhidePages();
    // Pushes the filters to every panel of every active page.
    void ApplyFilterAllPanels();
    // The page view at the index, or nullptr when out of range.
    ComicPage* ShowPage(int showIndex);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;
};
