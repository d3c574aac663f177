/*
 * Manages one cairo reference per non-empty handle: copying adds a reference, moving transfers it,
 * and destruction or reassignment releases it. Handles that share a surface also share its pixels,
 * so a write through one shows in the others until Clone makes a separate picture. Direct pixel
 * access is bracketed by Flush before and MarkDirty after, which keeps cairo's own view of the
 * surface in step.
 */
#include "platform/graphics/Surface.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/graphics/Texture.h"

namespace graphics {

Surface::Surface(int width, int height) {
    if (!Texture::IsValidSize(width, height)) {
        throw std::invalid_argument("Surface: size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is not positive or exceeds " + std::to_string(Texture::kMaxDimension) +
                                    " pixels a side; pass a smaller size");
    }
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface rather than null, so the status must be
    // asked. The destructor does not run when a constructor throws, hence the release by hand,
    // after the reason is copied.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(mSurface));
        cairo_surface_destroy(mSurface);
        mSurface = nullptr;
        throw std::runtime_error("Surface: cairo could not make a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " surface (" + why + ")");
    }
}

// Adds no reference: the caller's own one now belongs to the handle, so the caller must not
// destroy it as well.
Surface Surface::Adopt(cairo_surface_t* surface) {
    Surface s;
    s.mSurface = surface;
    return s;
}

Surface::Surface(const Surface& other) : mSurface(other.mSurface) {
    if (mSurface)
        cairo_surface_reference(mSurface);
}

Surface::Surface(Surface&& other) noexcept : mSurface(other.mSurface) {
    other.mSurface = nullptr;
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        if (other.mSurface)
            cairo_surface_reference(other.mSurface);
        if (mSurface)
            cairo_surface_destroy(mSurface);
        mSurface = other.mSurface;
    }
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    // Without this check, moving a handle onto itself would release its surface and leave it
    // empty.
    if (this != &other) {
        if (mSurface)
            cairo_surface_destroy(mSurface);
        mSurface = other.mSurface;
        other.mSurface = nullptr;
    }
    return *this;
}

Surface::~Surface() {
    if (mSurface)
        cairo_surface_destroy(mSurface);
}

// An empty handle reports 0 for its measurements, so pixel loops over it do nothing.
int Surface::width() const {
    return mSurface ? cairo_image_surface_get_width(mSurface) : 0;
}
int Surface::height() const {
    return mSurface ? cairo_image_surface_get_height(mSurface) : 0;
}
int Surface::stride() const {
    return mSurface ? cairo_image_surface_get_stride(mSurface) : 0;
}
uint32_t* Surface::data() const {
    return mSurface ? reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mSurface)) : nullptr;
}
void Surface::Flush() const {
    if (mSurface)
        cairo_surface_flush(mSurface);
}
void Surface::MarkDirty() const {
    if (mSurface)
        cairo_surface_mark_dirty(mSurface);
}

Surface Surface::Clone() const {
    if (!mSurface)
        return {};
    Flush();
    Surface copy(width(), height());
    const int rowBytes = width() * 4;
    // Goes row by row because each surface has its own stride, and copies only the width * 4 bytes
    // that hold pixels.
    for (int y = 0; y < height(); ++y)
        std::memcpy(copy.row(y), row(y), static_cast<size_t>(rowBytes));
    copy.MarkDirty();
    return copy;
}

// Const covers only the handle; the pixels change for all sharers. Half-transparent red is
// 0x80800000, with red already multiplied by alpha.
void Surface::Fill(uint32_t premultipliedArgb) const {
    if (!mSurface)
        return;
    Flush();
    const int w = width();
    for (int y = 0; y < height(); ++y) {
        uint32_t* r = row(y);
        for (int x = 0; x < w; ++x)
            r[x] = premultipliedArgb;
    }
    MarkDirty();
}

}  // namespace graphics
