/*
 * Keeps a comic's page and panel lists in step with the change counts stored beside them.
 * Appending or inserting tells the list's shape the size before the element goes in, while
 * replacing or emptying reports a change instead. Adding a page extends three lists together: one
 * layout, one null thumbnail, and as many panel records as the layout asks for.
 */
#include "comic/ComicData.h"

#include <cstring>
#include <stdexcept>

#include "platform/engine/Time.h"

void ComicData::AddLayout(EComicLayouts layoutType, const ComicLayout& layout) {
    layoutsShape.OnAdd(layouts.size());
    layouts.push_back(layoutType);
    layoutThumbnailsShape.OnAdd(layoutThumbnails.size());
    layoutThumbnails.emplace_back(std::nullopt);
    for (int i = 0; i < layout.panelCount; ++i)
        AddPanel();
}

std::shared_ptr<ComicPanelData> ComicData::AddPanel() {
    panelListShape.OnAdd(panelList.size());
    return panelList.emplace_back(std::make_shared<ComicPanelData>());
}

std::shared_ptr<ComicPanelData> ComicData::AddPanelAt(size_t index) {
    if (index > panelList.size()) {
        throw std::out_of_range("AddPanelAt(" + std::to_string(index) + "): the comic has only " +
                                std::to_string(panelList.size()) + " panel records");
    }
    panelListShape.OnAdd(panelList.size());
    // An index equal to the size appends, which is why the check above lets it through: with 3
    // records, index 3 is accepted and index 4 throws.
    return *panelList.insert(panelList.begin() + static_cast<std::ptrdiff_t>(index),
                             std::make_shared<ComicPanelData>());
}

void ComicData::ReplaceLayout(size_t index, EComicLayouts layout) {
    if (index >= layouts.size()) {
        throw std::out_of_range("ReplaceLayout(" + std::to_string(index) + "): the comic has only " +
                                std::to_string(layouts.size()) + " pages");
    }
    layouts[index] = layout;
    layoutsShape.OnChange();
}

void ComicData::Clear() {
    // The records are shared, so they are emptied before the pointers go; dropping the pointers
    // alone would leave a record filled for anyone still holding it.
    for (auto& panel : panelList) {
        if (panel)
            panel->Clear();
    }
    panelList.clear();
    panelListShape.OnChange();
    layouts.clear();
    layoutsShape.OnChange();
    for (auto& thumbnail : layoutThumbnails) {
        if (thumbnail && !thumbnail->empty())
            explicit_bzero(thumbnail->data(), thumbnail->size());
    }
    layoutThumbnails.clear();
    layoutThumbnailsShape.OnChange();
    keptAside.Clear();
    backgroundMusic = EComicMusic::None;
    timeStarted = engine::Time::time();
}
