#pragma once
// One page layout of the layout catalogue: how many panels a page of this layout owns, where they sit, how long
// the page plays in a rendered video, and the assets that show it.
//
// Asset fields hold resource paths; the code that shows a layout loads them (`Resources::Load`).
#include <string>
#include <vector>

#include "comic/ComicLayoutPanel.h"

struct ComicLayout {
    std::string name;                      // designer's name of the layout
    bool active = true;                    // offered in the layout chooser
    std::string pageTemplate;              // resource path of the page template (a page view with its panel views)
    std::string UI_Small;                  // resource path of the chooser icon
    std::string UI_NewLarge;               // resource path of the large chooser toggle template
    int panelCount = 1;                    // panels of the layout = panel records a page of it owns
    float duration = 1;                    // seconds: the page's share of a rendered video
    std::vector<ComicLayoutPanel> panels;  // panelCount entries, in reading (and playback) order
};
