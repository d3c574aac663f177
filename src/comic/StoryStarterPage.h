#pragma once
// One page of a story starter: its layout and one pre-made panel per panel of the layout.
#include <vector>

#include "comic/EComicLayouts.h"
#include "comic/StoryStarterPanel.h"

struct StoryStarterPage {
    EComicLayouts layout = EComicLayouts::Layout1;
    std::vector<StoryStarterPanel> panels;
};
