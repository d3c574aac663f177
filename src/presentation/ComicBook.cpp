/*
 * Keeps a list of the page views below this object and works on them as a group. GetPages rebuilds
 * the list from the object tree each frame, and again before pages are unhidden, filtered or
 * looked up, so pages added or removed since the last frame are seen.
 */
#include "presentation/ComicBook.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"

void ComicBook::GetPages() {
    comicBookPages.clear();
    for (ComicPage* page : GetComponentsInChildren<ComicPage>(true))
        comicBookPages.emplace_back(page);
}

void ComicBook::UnhidePages() {
    GetPages();
    for (auto& page : comicBookPages) {
        if (page)
            page->gameObject()->SetActive(true);
    }
}

void ComicBook::ApplyFilterAllPanels() {
    GetPages();
    for (auto& page : comicBookPages) {
        // This also rules out pages that are hidden through a parent.
        if (!page || !page->gameObject()->activeInHierarchy())
            continue;
        for (auto& panel : page->panelList) {
            if (panel)
                panel->UpdateForFilter();
        }
    }
}

// Only looks the page up; its visibility stays as it is.
ComicPage* ComicBook::ShowPage(int showIndex) {
    GetPages();
    if (showIndex < 0 || static_cast<size_t>(showIndex) >= comicBookPages.size())
        return nullptr;
    return comicBookPages[static_cast<size_t>(showIndex)].get();
}

void ComicBook::Awake() {
    layoutGroup = GetComponent<ui::HorizontalLayoutGroup>();
}

void ComicBook::OnEnable() {
    layoutGroup = GetComponent<ui::HorizontalLayoutGroup>();
}

void ComicBook::Update() {
    GetPages();
}

void ComicBook::OnDestroy() {
    // Works on the list as last refreshed, from the last page to the first.
    for (auto it = comicBookPages.rbegin(); it != comicBookPages.rend(); ++it) {
        if (*it)
            engine::Object::Destroy((*it)->gameObject());
    }
    comicBookPages.clear();
}

void ComicBook::RemapReferences(engine::ReferenceMap& map) {
    map(layoutGroup);
    map(comicBookPages);
    engine::Behaviour::RemapReferences(map);
}
