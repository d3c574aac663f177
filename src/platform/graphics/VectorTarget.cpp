/*
 * Turns opaque pictures into surfaces that carry their own JPEG bytes, so a vector document can
 * embed those instead of raw pixels. Photo hashes the picture, looks for an earlier photo with the
 * same pixels, and otherwise encodes, copies, tags and caches a new one. Wherever a step fails or
 * a pixel is not opaque, the caller gets the original picture back and the cache and totals stay
 * unchanged.
 */
#include "platform/graphics/VectorTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/graphics/JpegCodec.h"

namespace graphics {

namespace {

// A hash of the picture's size and colours; false when some pixel is not opaque.
bool HashOpaque(const Surface& picture, uint64_t& hash) {
    // The size seeds the hash, so a 2 x 8 and a 4 x 4 picture with the same pixel sequence start
    // from different values.
    uint64_t h = 0xcbf29ce484222325ull ^ (uint64_t(picture.width()) << 32 | uint32_t(picture.height()));
    uint32_t alpha = 0xff000000u;
    for (int y = 0; y < picture.height(); ++y) {
        const uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            // ANDing keeps an alpha bit only if every pixel has it: a single pixel with alpha 0x80
            // makes the final test fail.
            alpha &= row[x];
            h = (h ^ row[x]) * 0x100000001b3ull;
        }
    }
    hash = h;
    return (alpha & 0xff000000u) == 0xff000000u;
}

// Whether a stored photo holds the picture's colours (alpha aside: the photo is opaque).
bool SamePixels(const Surface& photo, const Surface& picture) {
    if (photo.width() != picture.width() || photo.height() != picture.height())
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const uint32_t* a = photo.row(y);
        const uint32_t* b = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            if ((a[x] ^ b[x]) & 0x00ffffffu)
                return false;
        }
    }
    return true;
}

void FreeBytes(void* data) {
    std::free(data);
}

// Attaches a copy of `bytes` to the surface as its data of `mimeType`.
bool AttachMime(cairo_surface_t* surface, const char* mimeType, const void* bytes, size_t size) {
    // malloc(0) may return null, which would pass for a failed allocation, so at least one byte is
    // requested.
    void* copy = std::malloc(size > 0 ? size : 1);
    if (!copy)
        return false;
    std::memcpy(copy, bytes, size);
    if (cairo_surface_set_mime_data(surface, mimeType, static_cast<unsigned char*>(copy), size, FreeBytes, copy) !=
        CAIRO_STATUS_SUCCESS) {
        // Cairo takes over the copy, to be released through FreeBytes, only when the call
        // succeeds; here it still belongs to this function.
        std::free(copy);
        return false;
    }
    return true;
}

}  // namespace

VectorTarget::VectorTarget(cairo_surface_t* surface, int jpegQuality)
    : mSurface(cairo_surface_reference(surface)), mQuality(jpegQuality) {}

VectorTarget::~VectorTarget() {
    mPhotos.clear();
    cairo_surface_destroy(mSurface);
}

Surface VectorTarget::Photo(const Surface& picture) {
    if (!picture)
        return picture;
    picture.Flush();
    uint64_t hash = 0;
    if (!HashOpaque(picture, hash))
        return picture;
    // Equal hashes can be a collision, so the pixels decide; a different picture with the same
    // hash is encoded and replaces the entry below.
    if (auto it = mPhotos.find(hash); it != mPhotos.end() && SamePixels(it->second, picture))
        return it->second;
    std::string error;
    const std::vector<uint8_t> jpeg = JpegCodec::Encode(picture, mQuality, error);
    if (jpeg.empty()) {
        engine::Debug::LogWarning("A photo goes into the document uncompressed: " + error);
        return picture;
    }
    const int w = picture.width(), h = picture.height();
    Surface photo = Surface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    if (cairo_surface_status(photo.get()) != CAIRO_STATUS_SUCCESS)
        return picture;
    photo.Flush();
    for (int y = 0; y < h; ++y)
        std::memcpy(photo.row(y), picture.row(y), size_t(w) * 4);
    photo.MarkDirty();
    char id[40];
    std::snprintf(id, sizeof id, "qcm-photo-%016llx", static_cast<unsigned long long>(hash));
    // Attached after the pixels are written, since cairo drops MIME data from a surface that is
    // modified later. AttachMime copies the bytes because both jpeg and id end with this call.
    if (!AttachMime(photo.get(), CAIRO_MIME_TYPE_JPEG, jpeg.data(), jpeg.size()) ||
        !AttachMime(photo.get(), CAIRO_MIME_TYPE_UNIQUE_ID, id, std::strlen(id)))
        return picture;
    ++mPhotoCount;
    mPhotoBytes += jpeg.size();
    mPhotos.insert_or_assign(hash, photo);
    return photo;
}

}  // namespace graphics
