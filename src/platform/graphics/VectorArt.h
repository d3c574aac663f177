#pragma once
// The SVG document a texture was rasterised from, kept so that a vector target (a PDF page) can draw the art as
// paths instead of the texture's pixels. A texture's art holds only while its pixels are the ones drawn from the
// document: any change to the texture (a new version) leaves it without art.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace graphics {

class Texture;

class VectorArt {
public:
    explicit VectorArt(std::vector<uint8_t> svg);
    ~VectorArt();
    VectorArt(const VectorArt&) = delete;
    VectorArt& operator=(const VectorArt&) = delete;

    // Remembers that the texture's current pixels are the document `svg` drawn over the whole texture.
    static void Remember(const Texture* texture, std::span<const uint8_t> svg);
    // The art of the texture's current pixels; nullptr when it has none.
    static std::shared_ptr<const VectorArt> Of(const Texture* texture);

    // Draws the document over (0, 0, width, height) of the context's user space (y down), fitted and centred as
    // the texture's pixels were. False when librsvg cannot draw it.
    bool Draw(cairo_t* cr, double width, double height) const;

private:
    struct Handle;
    std::vector<uint8_t> mSvg;
    mutable std::unique_ptr<Handle> mHandle;  // parsed on first drawing
};

}  // namespace graphics
