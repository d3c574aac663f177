/*
 * Decodes JPEG bytes to bottom-up RGBA pixels and encodes surfaces as JPEG, turning libjpeg's
 * fatal errors into a false or empty result with a message. GetSize and Decode share Read, which
 * stops after the header when no output is wanted. In Read and Encode, a libjpeg error jumps out
 * of the library to the setjmp point, which destroys the codec object and reports. Objects that
 * own memory must therefore exist before setjmp, as the jump runs no destructors.
 */
#include "platform/graphics/JpegCodec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/graphics/Texture.h"

namespace graphics {

namespace {
// `pub` must stay the first member: libjpeg only knows a pointer to it, and the callbacks cast
// that pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg does not expect error_exit to return, so control leaves by the jump, after the
    // message has been formatted.
    std::longjmp(err->jump, 1);
}

// Takes the place of libjpeg's default handler, so warnings are not printed. At the end of its
// input libjpeg only warns and carries on with made-up data; the flag lets Read reject such a
// picture. Other warnings are let pass.
void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
}

void OnProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > JpegCodec::kMaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", JpegCodec::kMaxScans);
        std::longjmp(err->jump, 1);
    }
}

// The scale n/8 that libjpeg decodes at: the smallest that keeps the picture at least the size asked for.
void ChooseScale(jpeg_decompress_struct& cinfo, int minWidth, int minHeight) {
    cinfo.scale_denom = 8;
    cinfo.scale_num = 8;
    if (minWidth <= 0 && minHeight <= 0)
        return;
    // Tries each scale by computing its dimensions, without decoding. For 4000 x 3000 with a
    // minimum of 1000 x 700, n = 1 gives 500 x 375 and n = 2 gives 1000 x 750, which is taken. A
    // minimum of 0 on one side leaves the other to decide.
    for (unsigned n = 1; n < 8; ++n) {
        cinfo.scale_num = n;
        jpeg_calc_output_dimensions(&cinfo);
        if (int(cinfo.output_width) >= minWidth && int(cinfo.output_height) >= minHeight)
            return;
    }
    // No smaller scale was enough, so full size is used, even if that is below the minimum;
    // pictures are not enlarged.
    cinfo.scale_num = 8;
}
}  // namespace

bool JpegCodec::IsJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

bool JpegCodec::GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    return Read(bytes, nullptr, error, 0, 0, &width, &height);
}

bool JpegCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int minWidth,
                       int minHeight) {
    return Read(bytes, &out, error, minWidth, minHeight, nullptr, nullptr);
}

// With `out` null, `width` and `height` must point to valid integers. `out` is written only after
// the whole picture has decoded, so a failure leaves it as it was.
bool JpegCodec::Read(std::span<const uint8_t> bytes, DecodedImage* out, std::string& error, int minWidth, int minHeight,
                     int* width, int* height) {
    if (!IsJpeg(bytes)) {
        error = "not a JPEG file (the start marker is missing)";
        return false;
    }
    jpeg_decompress_struct cinfo;
    ErrorManager err{};
    // jpeg_std_error fills in every handler, so the replacements have to be set after it.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;
    // Everything that must be released after a longjmp lives outside this frame's automatic variables.
    const auto pixels = std::make_unique<std::vector<engine::Color32>>();
    // setjmp returns 0 when first called and non-zero when a handler jumps back here from one of
    // the libjpeg calls below.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = std::string("the JPEG is corrupt (") + err.message + ")";
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The memory manager exists only once jpeg_create_decompress has made it.
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!out) {
        *width = static_cast<int>(cinfo.image_width);
        *height = static_cast<int>(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    // Four bytes a pixel in R, G, B, A order, so libjpeg can write rows straight into the Color32
    // array.
    cinfo.out_color_space = JCS_EXT_RGBA;
    ChooseScale(cinfo, minWidth, minHeight);
    // Needed even after ChooseScale, which may return without computing dimensions or put the
    // scale back to 8/8 after trying 7/8.
    jpeg_calc_output_dimensions(&cinfo);
    const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    // Checks the scaled size, before the pixels are allocated: a photo over the limit can still be
    // decoded as a smaller preview.
    if (!Texture::IsValidSize(w, h)) {
        jpeg_destroy_decompress(&cinfo);
        error = "the JPEG is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                std::to_string(Texture::kMaxDimension) + " a side this app accepts";
        return false;
    }
    jpeg_start_decompress(&cinfo);
    pixels->resize(static_cast<size_t>(w) * h);
    while (cinfo.output_scanline < cinfo.output_height && !err.truncated) {
        // libjpeg delivers the top row first and DecodedImage keeps the bottom row first: with h =
        // 100, scanline 0 goes to row 99.
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(pixels->data() + static_cast<size_t>(h - 1 - cinfo.output_scanline) * w);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (err.truncated) {
        jpeg_destroy_decompress(&cinfo);
        error = "the JPEG is truncated (its data ends early)";
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Finishing reads on to the end marker and can itself run out of data, so the flag is checked
    // again.
    if (err.truncated) {
        error = "the JPEG is truncated (its data ends early)";
        return false;
    }
    out->width = w;
    out->height = h;
    out->hasAlpha = false;
    out->pixels = std::move(*pixels);
    return true;
}

std::vector<uint8_t> JpegCodec::Encode(const Surface& picture, int quality, std::string& error) {
    static_assert(std::endian::native == std::endian::little, "cairo's pixels are read as B, G, R, X bytes");
    if (!picture || picture.width() <= 0 || picture.height() <= 0) {
        error = "there is no picture to encode";
        return {};
    }
    // Completes any pending cairo drawing before the pixels are read directly.
    picture.Flush();
    jpeg_compress_struct cinfo;
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    // libjpeg allocates the output buffer; it lives outside this frame so that it is released after a longjmp too.
    struct Output {
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        ~Output() { std::free(buffer); }
    };
    const auto out = std::make_unique<Output>();
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        error = std::string("the picture cannot be encoded as JPEG (") + err.message + ")";
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out->buffer, &out->size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space, so it is set first; the quality comes afterwards,
    // because the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation tables within the 8-bit range that baseline JPEG allows, even at
    // low quality.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and size are final only after jpeg_finish_compress. The bytes are copied here
    // because Output frees the buffer on return.
    return std::vector<uint8_t>(out->buffer, out->buffer + out->size);
}

}  // namespace graphics
