#pragma once
// A vector surface (a PDF document) that Painters draw pages into. Drawn on it, SVG art stays paths (VectorArt),
// text stays text, pictures keep their own resolution, and opaque photos go in as JPEG: each photo is encoded and
// stored once however often it is drawn, recognised by its pixels.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/graphics/Surface.h"

namespace graphics {

class VectorTarget {
public:
    static constexpr int kJpegQuality = 90;

    // Takes a reference to `surface` (a cairo PDF surface, for example).
    explicit VectorTarget(cairo_surface_t* surface, int jpegQuality = kJpegQuality);
    ~VectorTarget();
    VectorTarget(const VectorTarget&) = delete;
    VectorTarget& operator=(const VectorTarget&) = delete;

    cairo_surface_t* surface() const { return mSurface; }
    // The picture as the surface should take a photo: an opaque picture becomes an RGB copy carrying its JPEG
    // bytes and an id made from its pixels, so the document stores it once as JPEG; any other picture (or one
    // that cannot be encoded) is returned as it is.
    Surface Photo(const Surface& picture);

    // Distinct photos stored, and the sum of their JPEG sizes.
    size_t photoCount() const { return mPhotoCount; }
    size_t photoBytes() const { return mPhotoBytes; }

private:
    cairo_surface_t* mSurface = nullptr;
    int mQuality;
    std::unordered_map<uint64_t, Surface> mPhotos;  // by the pixels' hash
    size_t mPhotoCount = 0;
    size_t mPhotoBytes = 0;
};

}  // namespace graphics
