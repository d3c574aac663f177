/*
 * Draws a comic layout as an SVG picture and turns it into a sprite that is kept for reuse. Get
 * looks for the sprite under a path made of layout name and size; on a miss it has Svg write the
 * text, decodes that into a texture and registers the result under the same path.
 */
#include "editing/LayoutIcon.h"

#include <cstdio>
#include <span>

#include "platform/engine/Resources.h"
#include "platform/graphics/Texture2D.h"

namespace {

// Panel colours, in turn: light versions of the theme's colours, so that the ink outlines read on all of them.
constexpr const char* kPanelColors[] = {"#9fd3ff", "#ffd98a", "#ffb3cf", "#a8e6cf", "#d7c4ff", "#ffc29a"};

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string LayoutIcon::Svg(const ComicLayout& layout, engine::Vector2 size) {
    const float w = size.x, h = size.y;
    // Line widths grow with the picture but have a lower limit: at 300 wide the border is 9 and
    // the ink 3.6, while at 50 wide they stay at 2 and 1.5.
    const float border = std::max(2.0f, w * 0.03f);
    const float ink = std::max(1.5f, w * 0.012f);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Number(w) + " " + Number(h) +
                      "\" width=\"" + Number(w) + "\" height=\"" + Number(h) + "\">";
    // SVG centres a stroke on its path, so the frame is moved in by half the border to keep its
    // outer edge from being cut off.
    svg += "<rect x=\"" + Number(border / 2) + "\" y=\"" + Number(border / 2) + "\" width=\"" + Number(w - border) +
           "\" height=\"" + Number(h - border) + "\" rx=\"" + Number(w * 0.07f) +
           "\" fill=\"#ffffff\" stroke=\"#1f1d36\" stroke-width=\"" + Number(border) + "\"/>";
    // Panels sit inside the border; layout coordinates have y up, SVG's y runs down.
    const float inset = border * 1.2f;
    // For 300 x 429 the inset is 10.8, which leaves 278.4 x 407.4 for the panels.
    const float iw = w - 2 * inset, ih = h - 2 * inset;
    size_t colour = 0;
    for (const ComicLayoutPanel& panel : layout.panels) {
        std::string d;
        for (const engine::Vector2& p : panel.Outline()) {
            // Outline points are fractions of the page: the top left corner (0, 1) lands at (10.8,
            // 10.8) in that example.
            d += (d.empty() ? "M" : " L") + Number(inset + p.x * iw) + " " + Number(inset + (1 - p.y) * ih);
        }
        // The modulo starts the colours again after the sixth panel.
        svg += "<path d=\"" + d + " Z\" fill=\"" + kPanelColors[colour++ % std::size(kPanelColors)] +
               "\" stroke=\"#1f1d36\" stroke-width=\"" + Number(ink) + "\" stroke-linejoin=\"round\"/>";
    }
    svg += "</svg>";
    return svg;
}

graphics::Sprite* LayoutIcon::Get(EComicLayouts layoutType, const ComicLayout& layout, engine::Vector2 pixels) {
    // Sizes are cut to whole pixels, giving for example "300x429" at the end. The panels are not
    // part of the path, so a sprite already registered is returned whatever layout is passed.
    const std::string path = "LayoutIcons/" + engine::Enum<EComicLayouts>::Name(layoutType) + "/" +
                             std::to_string(int(pixels.x)) + "x" + std::to_string(int(pixels.y));
    if (auto* cached = engine::Resources::TryLoad<graphics::Sprite>(path))
        return cached;
    const std::string svg = Svg(layout, pixels);
    auto* texture = engine::Object::New<graphics::Texture2D>(int(pixels.x), int(pixels.y));
    const auto* bytes = reinterpret_cast<const uint8_t*>(svg.data());
    // On failure nothing is registered, so the next call tries again; callers must expect null.
    if (!texture->LoadImage(std::span<const uint8_t>(bytes, svg.size())))
        return nullptr;
    graphics::Sprite* sprite =
        graphics::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())});
    engine::Resources::RegisterAsset(path, sprite);
    return sprite;
}
