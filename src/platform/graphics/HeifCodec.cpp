/*
 * Recognises HEIF data, reads its size and decodes it through libheif into bottom-up RGBA pixels.
 * GetSize and Decode both start with Open, which parses the container and yields the primary
 * picture's handle. Decode may swap that handle for a large enough thumbnail, checks the claimed
 * size, decodes, checks the real size and copies the rows. Failures return false with a reason in
 * the error string, and the libheif objects are freed by their smart pointers on every path.
 */
#include "platform/graphics/HeifCodec.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/graphics/Texture.h"

namespace graphics {

namespace {

struct ContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsDeleter {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;

// Reads the file's boxes (not its pictures); nullptr with the reason when they cannot be read.
Context Open(std::span<const uint8_t> bytes, Handle& primary, std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
    Context ctx(heif_context_alloc());
    if (!ctx) {
        error = "the HEIF decoder could not start (out of memory)";
        return nullptr;
    }
    // Set before reading, so the limit already applies while the file is parsed.
    heif_context_set_maximum_image_size_limit(ctx.get(), Texture::kMaxDimension);
    // The context refers to the caller's bytes instead of copying them, so they must stay valid
    // while it is in use.
    heif_error e = heif_context_read_from_memory_without_copy(ctx.get(), bytes.data(), bytes.size(), nullptr);
    heif_image_handle* handle = nullptr;
    if (e.code == heif_error_Ok)
        e = heif_context_get_primary_image_handle(ctx.get(), &handle);
    if (e.code != heif_error_Ok) {
        error = std::string("the HEIF file is corrupt (") + (e.message ? e.message : "unreadable") + ")";
        return nullptr;
    }
    primary.reset(handle);
    return ctx;
}

}  // namespace

bool HeifCodec::IsHeif(std::span<const uint8_t> bytes) {
    // A box starts with a four-byte length, so its type sits at offset 4; twelve bytes also cover
    // the major brand.
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0)
        return false;
    // Capping the length at 1 MiB keeps the conversion to int in range for huge inputs.
    const heif_filetype_result kind = heif_check_filetype(bytes.data(), int(std::min<size_t>(bytes.size(), 1 << 20)));
    return kind == heif_filetype_yes_supported || kind == heif_filetype_maybe;
}

// On failure width and height keep their old values.
bool HeifCodec::GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    Handle primary;
    if (!Open(bytes, primary, error))
        return false;
    width = heif_image_handle_get_width(primary.get());
    height = heif_image_handle_get_height(primary.get());
    return true;
}

bool HeifCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int minWidth,
                       int minHeight) {
    Handle primary;
    Context ctx = Open(bytes, primary, error);
    if (!ctx)
        return false;
    Handle chosen = std::move(primary);
    // Takes the first listed thumbnail that meets both minimums, not the smallest. With a minimum
    // of 200 x 200, thumbnails of 160 x 120 and 320 x 240 give the second; if none fits, the
    // primary picture is decoded. A minimum of 0 leaves that dimension free.
    if (minWidth > 0 || minHeight > 0) {
        const int count = heif_image_handle_get_number_of_thumbnails(chosen.get());
        std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
        heif_image_handle_get_list_of_thumbnail_IDs(chosen.get(), ids.data(), count);
        for (heif_item_id id : ids) {
            heif_image_handle* thumbnail = nullptr;
            if (heif_image_handle_get_thumbnail(chosen.get(), id, &thumbnail).code != heif_error_Ok)
                continue;
            Handle candidate(thumbnail);
            if (heif_image_handle_get_width(thumbnail) >= minWidth &&
                heif_image_handle_get_height(thumbnail) >= minHeight) {
                // This frees the primary handle, which the remaining ids belong to, so the loop
                // has to end here.
                chosen = std::move(candidate);
                break;
            }
        }
    }
    const int claimedW = heif_image_handle_get_width(chosen.get());
    const int claimedH = heif_image_handle_get_height(chosen.get());
    // Checked before decoding, so an oversized picture is refused without the cost of unpacking
    // it.
    if (!Texture::IsValidSize(claimedW, claimedH)) {
        error = "the HEIF picture is " + std::to_string(claimedW) + " x " + std::to_string(claimedH) +
                " pixels, more than this app accepts";
        return false;
    }
    const bool alpha = heif_image_handle_has_alpha_channel(chosen.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    const heif_error e =
        heif_decode_image(chosen.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    // Owned before the error test, so the early returns below free it too.
    std::unique_ptr<heif_image, ImageDeleter> image(decoded);
    if (e.code != heif_error_Ok || !image) {
        error = std::string("the HEIF picture cannot be decoded (") + (e.message ? e.message : "unknown") + ")";
        return false;
    }
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The decoded picture is measured again because the copy relies on these values: a stride
    // shorter than a row would make it read beyond the row's data.
    if (!plane || !Texture::IsValidSize(w, h) || stride < w * (alpha ? 4 : 3)) {
        error = "the HEIF decoder gave no usable picture";
        return false;
    }
    // Nothing is written to the output before this point, so a failed decode leaves it unchanged.
    out.width = w;
    out.height = h;
    out.hasAlpha = alpha;
    out.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = plane + size_t(y) * size_t(stride);
        // Flips the picture: with h = 4, source row 0 lands in row 3 and source row 3 in row 0.
        engine::Color32* dst = out.pixels.data() + size_t(h - 1 - y) * w;
        if (alpha) {
            // Copied a row at a time, since the stride may include padding that the output does
            // not have.
            std::memcpy(dst, src, size_t(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x, src += 3)
            dst[x] = {src[0], src[1], src[2], 255};
    }
    return true;
}

}  // namespace graphics
