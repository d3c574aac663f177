#pragma once
// A shared handle to a cairo ARGB32 image surface (premultiplied alpha, rows top-down, native-endian 0xAARRGGBB).
// Copies share the surface through cairo's reference count.
#include <cairo.h>

#include <cstdint>

namespace graphics {

class Surface {
public:
    Surface() = default;
    // A new transparent surface; throws std::invalid_argument when the size is not positive or too large.
    Surface(int width, int height);
    // Takes over a reference the caller owns (for example from cairo_image_surface_create).
    static Surface Adopt(cairo_surface_t* surface);
    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    cairo_surface_t* get() const { return mSurface; }
    explicit operator bool() const { return mSurface != nullptr; }
    int width() const;
    int height() const;
    int stride() const;  // bytes per row
    // Pixel rows; call Flush before reading what cairo drew and MarkDirty after writing.
    uint32_t* data() const;
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(data()) + y * stride());
    }
    void Flush() const;
    void MarkDirty() const;
    // A deep copy with its own pixels.
    Surface Clone() const;
    // Fills every pixel with one premultiplied value.
    void Fill(uint32_t premultipliedArgb) const;

private:
    cairo_surface_t* mSurface = nullptr;
};

}  // namespace graphics
