/*
 * Recognises, measures and rasterises SVG data held in memory. GetSize and Decode both parse the
 * bytes anew through Open and find the document's size through Size and ToPixels, so neither
 * depends on an earlier call. Failures come back as false with a message in the error string, and
 * Decode fills its output only once drawing has succeeded.
 */
#include "platform/graphics/SvgCodec.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/graphics/FontResources.h"
#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/Texture.h"

namespace graphics {

namespace {
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;

// Returns an owning handle, or null with the error filled in. The GError's message is copied into
// the string before the GError is freed.
HandlePtr Open(std::span<const uint8_t> bytes, std::string& error) {
    FontResources::ReleaseAtExit();  // SVG text brings up the font caches
    GError* gerr = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &gerr);
    if (!h) {
        error = std::string("the SVG cannot be parsed (") + (gerr ? gerr->message : "unknown error") + ")";
        if (gerr)
            g_error_free(gerr);
        return nullptr;
    }
    return HandlePtr(h);
}

// Prefers the width and height the document states, where librsvg can turn them into pixels.
// Otherwise, as with missing or percentage sizes, the view box decides: "0 0 24 16" gives 24 x 16.
// The box is read only when hasBox says it was filled.
bool Size(RsvgHandle* h, double& w, double& hgt) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) && w > 0 && hgt > 0)
        return true;
    gboolean hasW, hasH, hasBox;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (hasBox && box.width > 0 && box.height > 0) {
        w = box.width;
        hgt = box.height;
        return true;
    }
    return false;
}
// A document size in whole pixels; absurd or broken sizes become a value the size check refuses.
int ToPixels(double v) {
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // Capping before the cast keeps huge values from overflowing int, and 1000000 is still far
    // above Texture::kMaxDimension.
    if (v > 1e6)
        return 1000000;
    // Rounds up so that a fractional edge keeps its pixel: 23.2 becomes 24.
    return static_cast<int>(std::ceil(v));
}
}  // namespace

// Looks only at the first 1024 bytes, which leaves room for an XML declaration or comments ahead
// of the root tag. The match is case-sensitive, and empty input gives false.
bool SvgCodec::IsSvg(std::span<const uint8_t> bytes) {
    std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 1024));
    return head.find("<svg") != std::string_view::npos;
}

bool SvgCodec::GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    HandlePtr h = Open(bytes, error);
    if (!h)
        return false;
    double w = 0, hh = 0;
    if (!Size(h.get(), w, hh)) {
        error = "the SVG gives neither a size nor a view box";
        return false;
    }
    width = ToPixels(w);
    height = ToPixels(hh);
    // An infinite size would pass the test in Size, but ToPixels turns it into 0, which is refused
    // here.
    if (width <= 0 || height <= 0) {
        error = "the SVG's size is not a positive number of pixels";
        return false;
    }
    return true;
}

bool SvgCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int width, int height) {
    HandlePtr h = Open(bytes, error);
    if (!h)
        return false;
    double dw = 0, dh = 0;
    if (!Size(h.get(), dw, dh)) {
        error = "the SVG gives neither a size nor a view box";
        return false;
    }
    // One missing side replaces both: a request for 0 x 200 is drawn at the document's own size,
    // not scaled to a height of 200.
    if (width <= 0 || height <= 0) {
        width = ToPixels(dw);
        height = ToPixels(dh);
    }
    // Must come before the Surface is made, whose constructor throws on a bad size; here the
    // caller gets an error message instead.
    if (!Texture::IsValidSize(width, height)) {
        error = "the SVG would be " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than the " + std::to_string(Texture::kMaxDimension) + " a side this app accepts";
        return false;
    }
    Surface surface(width, height);
    cairo_t* cr = cairo_create(surface.get());
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    GError* gerr = nullptr;
    const bool ok = rsvg_handle_render_document(h.get(), cr, &viewport, &gerr);
    // Ends the drawing context on success and failure alike; the pixels stay alive through the
    // Surface handle.
    cairo_destroy(cr);
    if (!ok) {
        error = std::string("the SVG cannot be drawn (") + (gerr ? gerr->message : "unknown error") + ")";
        if (gerr)
            g_error_free(gerr);
        return false;
    }
    out.width = width;
    out.height = height;
    out.hasAlpha = true;
    out.pixels.resize(static_cast<size_t>(width) * height);
    PixelConvert::FromSurface(surface, out.pixels.data());
    return true;
}

}  // namespace graphics
