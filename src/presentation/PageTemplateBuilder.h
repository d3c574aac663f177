#pragma once
// Builds page views from the layout catalogue, one template per layout ("Pages/<layout>"), at any page size:
// the page's colour ("backgroundcolor"), its panels under "PNL_Page" in reading order ("BTN_Panel01", ...), each
// with a frame ("IMG_Frame"), a drop shadow ("IMG_FrameEffect"), the picture mask with its placeholder
// ("PNL_Scale/MASK_Picture/IMG_Ico") and a number badge ("TXT_Number"), the playback animator, and for the cover
// the title banner.
#include "comic/ComicLayout.h"
#include "comic/ContentCatalogues.h"
#include "comic/EComicLayouts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector2.h"

class PageTemplateBuilder {
public:
    static constexpr float BORDER = 14;         // ink frame around a panel's picture
    static constexpr float FRAME_RADIUS = 24;   // corners of rectangular panels
    static constexpr float SHADOW_OFFSET = 14;  // drop shadow of a panel
    static constexpr float BADGE_SIZE = 96;
    // From a panel's corner to the centre of its number badge.
    static constexpr float BADGE_INSET = BADGE_SIZE * 0.5f + BORDER + 12;
    static constexpr float TITLE_FONT_SIZE = 120;

    // Registers a page template for every layout under the layout's `pageTemplate` path.
    static void Register(const ContentCatalogues& catalogues);
    // A page view of the layout at the page size, under `parent` (a root when null).
    static engine::GameObject* BuildPage(EComicLayouts layoutType, const ComicLayout& layout, engine::Vector2 pageSize,
                                         engine::Transform* parent = nullptr);
    // "BTN_Panel01" for the first panel.
    static std::string PanelName(int index);

private:
    static void BuildPanel(engine::Transform* page, int index, const ComicLayoutPanel& panel, engine::Vector2 pageSize);
    static void BuildCover(engine::Transform* page);
};
