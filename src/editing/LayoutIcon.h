#pragma once
// Pictures of page layouts drawn from the layout catalogue's panel outlines, so that the chooser's icons and
// tiles always match the pages built from the same data: a white page with an ink border and one coloured
// shape per panel.
#include <string>

#include "comic/ComicLayout.h"
#include "comic/EComicLayouts.h"
#include "platform/engine/Vector2.h"
#include "platform/graphics/Sprite.h"

class LayoutIcon {
public:
    // The picture of `layout` at `pixels` (kept, and shared by every caller asking for the same size).
    static graphics::Sprite* Get(EComicLayouts layoutType, const ComicLayout& layout, engine::Vector2 pixels);
    // The SVG document of the picture, with the page filling a box of `size` units.
    static std::string Svg(const ComicLayout& layout, engine::Vector2 size);
};
