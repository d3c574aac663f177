#pragma once
// Draws a page view into a picture off screen, as the app shows it: a copy of the page fitted into the picture,
// filmed by a camera of its own on a layer no other camera draws. Printing, sharing and checking pages use it.
#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"

class ComicPage;

class PageRenderer {
public:
    static constexpr int LAYER = 29;
    static constexpr float PLACE = -200000;

    // PNG bytes (RGB) of the page, centred on `background`; without the editor's panel number badges.
    static std::vector<uint8_t> RenderPng(ComicPage& page, int width, int height, engine::Color background);
};
