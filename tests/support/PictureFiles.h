#pragma once
// Pictures as a phone or a camera writes them, made for tests and benchmarks: JPEG (with an Exif orientation),
// PNG, WebP and HEIC (libheif's own encoder), and a few patterns whose look tells whether a picture arrived
// upright and whole.

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <libheif/heif.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/PngCodec.h"

namespace pictures {

using graphics::DecodedImage;

// The colours of Quadrants(), top-left, top-right, bottom-left, bottom-right as seen upright.
inline constexpr engine::Color32 kTopLeft{230, 40, 40, 255};
inline constexpr engine::Color32 kTopRight{40, 200, 60, 255};
inline constexpr engine::Color32 kBottomLeft{40, 70, 230, 255};
inline constexpr engine::Color32 kBottomRight{240, 210, 40, 255};

inline DecodedImage Blank(int w, int h) {
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(size_t(w) * h, engine::Color32{0, 0, 0, 255});
    return image;
}

// The pixel at (x, y) with y counted from the top.
inline engine::Color32& At(DecodedImage& image, int x, int y) {
    return image.pixels[size_t(image.height - 1 - y) * image.width + x];
}
inline engine::Color32 At(const DecodedImage& image, int x, int y) {
    return image.pixels[size_t(image.height - 1 - y) * image.width + x];
}

// Whether two colours are alike within what lossy codecs and resampling change.
inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Four plain quarters, so that a turned or mirrored picture is told at a glance.
inline DecodedImage Quadrants(int w, int h) {
    DecodedImage image = Blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            At(image, x, y) = bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
        }
    }
    return image;
}

// The key green of a green cloth, and a figure standing on it: a red body under a white head.
inline constexpr engine::Color32 kCloth{26, 176, 58, 255};
inline constexpr engine::Color32 kFigure{210, 50, 40, 255};
inline constexpr engine::Color32 kHead{245, 240, 230, 255};
inline DecodedImage FigureOnGreen(int w, int h) {
    DecodedImage image = Blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = float(x - w / 2) / float(w), dy = float(y) / float(h);
            engine::Color32 c = kCloth;
            // Uneven light on the cloth, as in a room.
            const int shade = int(20.0f * dx);
            c.g = uint8_t(std::clamp(int(c.g) + shade, 0, 255));
            if (std::abs(dx) < 0.12f && dy > 0.45f && dy < 0.9f)
                c = kFigure;
            const float hx = dx * float(w), hy = (dy - 0.35f) * float(h);
            if (hx * hx + hy * hy < float(w) * 0.07f * float(w) * 0.07f)
                c = kHead;
            At(image, x, y) = c;
        }
    }
    return image;
}

// The pixels as a camera stores them when it records `orientation` instead of turning them, as Exif defines
// the values by where the stored first row and first column belong in the upright picture.
inline DecodedImage StoredFor(const DecodedImage& upright, int orientation) {
    const int W = upright.width, H = upright.height;
    const bool side = orientation >= 5 && orientation <= 8;
    DecodedImage stored = Blank(side ? H : W, side ? W : H);
    for (int r = 0; r < stored.height; ++r) {
        for (int c = 0; c < stored.width; ++c) {
            int x = c, y = r;
            switch (orientation) {
                case 2:
                    x = W - 1 - c;
                    break;  // first row on top, first column on the right
                case 3:
                    x = W - 1 - c;
                    y = H - 1 - r;
                    break;
                case 4:
                    y = H - 1 - r;
                    break;  // first row at the bottom
                case 5:
                    x = r;
                    y = c;
                    break;  // first row on the left, first column on top
                case 6:
                    x = W - 1 - r;
                    y = c;
                    break;  // first row on the right, first column on top
                case 7:
                    x = W - 1 - r;
                    y = H - 1 - c;
                    break;
                case 8:
                    x = r;
                    y = H - 1 - c;
                    break;  // first row on the left, first column at the bottom
                default:
                    break;
            }
            At(stored, c, r) = At(upright, x, y);
        }
    }
    return stored;
}

// Top row first, three bytes a pixel.
inline std::vector<uint8_t> Rgb(const DecodedImage& image) {
    std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const engine::Color32 c = At(image, x, y);
            uint8_t* p = rgb.data() + (size_t(y) * image.width + x) * 3;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return rgb;
}

// A JPEG, with an Exif block that records the orientation when it is not 0.
inline std::vector<uint8_t> Jpeg(const DecodedImage& image, int quality = 90, int orientation = 0) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (orientation) {
        // "Exif\0\0", then a big-endian TIFF header and one directory with the orientation alone.
        const uint8_t exif[] = {'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
                                8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, uint8_t(orientation),
                                0,   0,   0,   0,    0,    0};
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif, sizeof exif);
    }
    const std::vector<uint8_t> rgb = Rgb(image);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * image.width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

inline std::vector<uint8_t> Png(const DecodedImage& image) {
    return graphics::PngCodec::Encode(image.pixels.data(), image.width, image.height, false);
}

inline std::vector<uint8_t> Webp(const DecodedImage& image, float quality = 90) {
    const std::vector<uint8_t> rgb = Rgb(image);
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeRGB(rgb.data(), image.width, image.height, image.width * 3, quality, &out);
    std::vector<uint8_t> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

// A HEIC as phones write it (HEVC, with a thumbnail `thumbnailSide` pixels on its longer side when not 0).
inline std::vector<uint8_t> Heic(const DecodedImage& image, int quality = 80, int thumbnailSide = 0) {
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(ctx);
        throw std::runtime_error("libheif has no HEVC encoder");
    }
    heif_encoder_set_lossy_quality(encoder, quality);
    heif_image* picture = nullptr;
    heif_image_create(image.width, image.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, image.width, image.height, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    const std::vector<uint8_t> rgb = Rgb(image);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(plane + size_t(y) * size_t(stride), rgb.data() + size_t(y) * image.width * 3,
                    size_t(image.width) * 3);
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(ctx, picture, encoder, nullptr, &handle);
    if (thumbnailSide > 0) {
        heif_image_handle* thumbnail = nullptr;
        heif_context_encode_thumbnail(ctx, picture, handle, encoder, nullptr, thumbnailSide, &thumbnail);
        heif_image_handle_release(thumbnail);
    }
    std::vector<uint8_t> bytes;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
        auto* out = static_cast<std::vector<uint8_t>*>(userdata);
        out->insert(out->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
    };
    heif_context_write(ctx, &writer, &bytes);
    heif_image_handle_release(handle);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return bytes;
}

inline void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace pictures
