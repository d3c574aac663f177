/*
 * Converts between PNG bytes and Color32 pixels stored bottom row first, while PNG stores the top
 * row first, so both directions flip the rows. Decoding checks the signature, then tries the
 * libdeflate path; a NotHandled result passes the same bytes to libspng, while Failed ends the
 * decode with its error. Both paths check the size limits and compare the image data present with
 * the size claimed before they allocate pixels. Encoding filters the rows, compresses them as one
 * zlib stream and wraps it in three chunks, a form that the libdeflate path reads back.
 */
#include "platform/graphics/PngCodec.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Texture.h"

namespace graphics {

namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG integers are stored most significant byte first, whatever the machine's own order: 13
// becomes 00 00 00 0D.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Layout is length, type, data, checksum. The length counts the data alone, while the checksum
// covers type and data, so an empty chunk still takes 12 bytes.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    // Kept as an index, not a pointer, because the inserts below may move the vector's storage.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size)
        out.insert(out.end(), data, data + size);
    Put32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

struct SpngDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Names the limit of Texture::IsValidSize that a picture of this size breaks.
std::string TooLarge(uint32_t w, uint32_t h) {
    const std::string size = "the PNG is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, ";
    // The order of the tests picks the message. Callers come here after IsValidSize has refused
    // the size, so what passes both tests is reported as having too many pixels in all.
    if (w == 0 || h == 0)
        return size + "with no pixels to show";
    if (std::max(w, h) > uint32_t(Texture::kMaxDimension))
        return size + "more than the " + std::to_string(Texture::kMaxDimension) + " pixels a side this app accepts";
    return size + "more than the " + std::to_string(Texture::kMaxPixels) + " pixels (" +
           std::to_string(Texture::kMaxPixels >> 20) + " megapixels) in all this app accepts";
}

// Reads a big-endian number; the caller must have checked that four bytes are there. The casts
// come before the shifts because a byte of 0x80 or more, promoted to int, would be shifted into
// the sign bit.
uint32_t Get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. With a = 10,
// b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties must go to a,
// then b, then c, as the PNG format demands, or the decoded bytes drift from the encoder's.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Undoes the PNG filter of one scanline in place; `prev` is the previous unfiltered line (zeros for the first).
bool Unfilter(uint8_t type, uint8_t* __restrict line, const uint8_t* __restrict prev, size_t n, int bpp) {
    switch (type) {
        case 0:
            return true;
        case 1:
            // The pixel on the left is kept in registers: going through memory would make every byte wait for
            // the store before it (the filter our own encoder writes, so photos decode at memory speed).
            if (bpp == 3 || bpp == 4) {
                uint8_t left[4] = {0, 0, 0, 0};
                // Assumes n is a whole number of pixels, as a row of w * bpp bytes is. The first
                // pixel has no left neighbour and is added to zeros.
                for (size_t i = 0; i + bpp <= n; i += bpp) {
                    for (int c = 0; c < bpp; ++c) {
                        left[c] = uint8_t(line[i + c] + left[c]);
                        line[i + c] = left[c];
                    }
                }
                return true;
            }
            // Must run left to right: line[i - bpp] has to be the restored byte, not the filtered
            // one.
            for (size_t i = bpp; i < n; ++i)
                line[i] = uint8_t(line[i] + line[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i)
                line[i] = uint8_t(line[i] + prev[i]);
            return true;
        case 3:
            // The first pixel has no left neighbour, which counts as zero, so the average is half
            // the byte above.
            for (int i = 0; i < bpp; ++i)
                line[i] = uint8_t(line[i] + (prev[i] >> 1));
            // The sum is computed as int, so 255 + 255 gives 510 and halves to 255 instead of
            // wrapping first.
            for (size_t i = bpp; i < n; ++i)
                line[i] = uint8_t(line[i] + ((line[i - bpp] + prev[i]) >> 1));
            return true;
        case 4:
            // With left and upper left both zero, Paeth picks the byte above, so the call is left
            // out for the first pixel.
            for (int i = 0; i < bpp; ++i)
                line[i] = uint8_t(line[i] + prev[i]);
            for (size_t i = bpp; i < n; ++i)
                line[i] = uint8_t(line[i] + Paeth(line[i - bpp], prev[i], prev[i - bpp]));
            return true;
        default:
            // An unknown filter leaves the line as it was; the caller turns this into an error.
            return false;
    }
}

// Total length of the image data chunks, read from the chunk headers only.
uint64_t ImageDataBytes(std::span<const uint8_t> bytes) {
    uint64_t total = 0;
    // Starts after the 8-byte signature. The 12 bytes are a chunk's length, type and checksum, the
    // least that a chunk can take.
    for (size_t pos = 8; pos + 12 <= bytes.size();) {
        const uint32_t len = Get32(bytes.data() + pos);
        if (std::memcmp(bytes.data() + pos + 4, "IDAT", 4) == 0)
            total += len;
        // The loop condition keeps this subtraction from going below zero, and comparing this way
        // round avoids adding an untested length to pos.
        if (len > bytes.size() - pos - 12)
            break;
        pos += 12 + size_t(len);
    }
    return total;
}

// Deflate expands at most about 1032 times, so an image whose scanlines need more than that from the data
// present cannot be real; it is refused before anything is allocated for it.
bool PlausibleSize(uint64_t scanlineBytes, uint64_t compressedBytes) {
    // The factor 1100 leaves a margin above the real limit, and 4096 gives tiny images slack: 1000
    // compressed bytes allow up to 1,104,096 bytes of scanlines.
    return scanlineBytes <= compressedBytes * 1100 + 4096;
}

// Done means the image is filled in; Failed means the error is set and final; NotHandled means
// neither output was touched, so another decoder can start afresh.
enum class Fast { Done, Failed, NotHandled };

// The common case, 8-bit RGB or RGBA without interlacing or transparency chunk, decoded with libdeflate
// (several times faster than zlib); anything else goes to libspng.
Fast DecodeFast(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    size_t pos = 8;
    uint32_t w = 0, h = 0;
    int bpp = 0;
    bool sawHeader = false, sawEnd = false;
    std::vector<uint8_t> idat;
    while (pos + 12 <= bytes.size()) {
        const uint32_t len = Get32(bytes.data() + pos);
        // Tested before the checksum, which reads len bytes of data and four more after them.
        if (len > bytes.size() - pos - 12) {
            error = "the PNG is truncated (a chunk runs past the end of the data)";
            return Fast::Failed;
        }
        const uint8_t* type = bytes.data() + pos + 4;
        const uint8_t* data = type + 4;
        // Checked before the type is looked at, so damage in a chunk that would merely be skipped
        // also fails the decode.
        if (libdeflate_crc32(0, type, len + 4) != Get32(data + len)) {
            error = "the PNG is corrupt (a chunk checksum does not match)";
            return Fast::Failed;
        }
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (!sawHeader) {
            // The first chunk must be a 13-byte IHDR; for anything else libspng decides and words
            // the error.
            if (name != "IHDR" || len != 13)
                return Fast::NotHandled;
            w = Get32(data);
            h = Get32(data + 4);
            // These bytes are bit depth, colour type (2 is RGB, 6 is RGBA), compression, filter
            // method and interlacing.
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                return Fast::NotHandled;
            }
            // Clamping to 2^30 keeps the casts positive: 3,000,000,000 would otherwise turn into a
            // negative int. The message below still gets the real numbers.
            if (!Texture::IsValidSize(static_cast<int>(std::min<uint32_t>(w, 1u << 30)),
                                      static_cast<int>(std::min<uint32_t>(h, 1u << 30)))) {
                error = TooLarge(w, h);
                return Fast::Failed;
            }
            bpp = data[9] == 6 ? 4 : 3;
            sawHeader = true;
        } else if (name == "IDAT") {
            // The zlib stream may be split over several IDAT chunks at arbitrary bytes, so they
            // are joined before decompression.
            idat.insert(idat.end(), data, data + len);
        } else if (name == "IEND") {
            sawEnd = true;
            break;
        } else if (name == "tRNS" || name == "PLTE" || (type[0] & 0x20) == 0) {
            // Bit 0x20 makes the first letter lower case, which marks a chunk that a decoder may
            // ignore; gAMA, for example, passes this test and is skipped.
            return Fast::NotHandled;  // transparency key, palette or unknown critical chunk: libspng decides
        }
        pos += 12 + len;
    }
    // Reached when the data is too short to hold even one chunk after the signature.
    if (!sawHeader)
        return Fast::NotHandled;
    if (!sawEnd) {
        error = "the PNG is truncated (its end chunk is missing)";
        return Fast::Failed;
    }
    const size_t rowBytes = size_t(w) * bpp;
    // The extra byte in each row is its filter type: 100 x 50 RGB pixels need (300 + 1) * 50 =
    // 15,050 bytes.
    if (!PlausibleSize((rowBytes + 1) * h, idat.size())) {
        error = "the PNG is truncated (far too little image data for its size)";
        return Fast::Failed;
    }
    std::vector<uint8_t> raw((rowBytes + 1) * h);
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
    size_t actual = 0;
    // The output size is known exactly, so a stream that ends early is an error too: the rows it
    // lacks would otherwise show as zeros.
    if (!d ||
        libdeflate_zlib_decompress(d.get(), idat.data(), idat.size(), raw.data(), raw.size(), &actual) !=
            LIBDEFLATE_SUCCESS ||
        actual != raw.size()) {
        error = "the PNG image data is corrupt or truncated";
        return Fast::Failed;
    }
    std::vector<uint8_t> zero(rowBytes, 0);
    out.pixels.resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* filter = raw.data() + y * (rowBytes + 1);
        uint8_t* line = filter + 1;
        // Rows are restored in place from the top down, so the line before is already unfiltered
        // here, as the filters need.
        const uint8_t* prev = y ? line - (rowBytes + 1) : zero.data();
        if (!Unfilter(*filter, line, prev, rowBytes, bpp)) {
            error = "the PNG is corrupt (unknown scanline filter " + std::to_string(*filter) + ")";
            return Fast::Failed;
        }
        // Flips the picture: file row 0 lands in row h - 1 of the output.
        engine::Color32* dst = out.pixels.data() + size_t(h - 1 - y) * w;
        if (bpp == 4) {
            // Copying whole rows relies on Color32 being four bytes in the order r, g, b, a.
            std::memcpy(dst, line, rowBytes);
        } else {
            for (uint32_t x = 0; x < w; ++x)
                dst[x] = engine::Color32(line[x * 3], line[x * 3 + 1], line[x * 3 + 2], 255);
        }
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    // Tells what the file's format can hold, not what the pixels use: an RGBA file that is fully
    // opaque still counts as having alpha.
    out.hasAlpha = bpp == 4;
    return Fast::Done;
}
}  // namespace

bool PngCodec::IsPng(std::span<const uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// On the libspng path `out` is written after the last check that can fail; the libdeflate path may
// fail midway, which is why its failure is handled apart.
bool PngCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    if (!IsPng(bytes)) {
        error = "not a PNG file (the signature is missing)";
        return false;
    }
    switch (DecodeFast(bytes, out, error)) {
        case Fast::Done:
            return true;
        case Fast::Failed:
            // A bad filter in a late row leaves pixels already filled in, so the half-made image
            // is dropped.
            out = DecodedImage{};
            return false;
        case Fast::NotHandled:
            break;
    }
    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "the PNG decoder could not start (out of memory)";
        return false;
    }
    spng_set_image_limits(ctx.get(), Texture::kMaxDimension, Texture::kMaxDimension);
    spng_set_chunk_limits(ctx.get(), 16u << 20, 64u << 20);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) {
        error = std::string("the PNG header is invalid (") + spng_strerror(rc) + ")";
        return false;
    }
    if (!Texture::IsValidSize(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height))) {
        error = TooLarge(ihdr.width, ihdr.height);
        return false;
    }
    // Channels by PNG colour type: grey 1, RGB 3, palette index 1, grey with alpha 2, RGBA 4.
    // Types 1 and 5 do not exist and hold 0.
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const uint64_t bitsPerPixel = uint64_t(kChannels[std::min<int>(ihdr.color_type, 6)]) * ihdr.bit_depth;
    // One of the 2 added bytes is the row's filter type, the other rounds up a partly used byte.
    // Ten 1-bit pixels give 10 / 8 = 1, plus 2 makes 3, which matches 2 data bytes and the filter
    // byte.
    if (!PlausibleSize((uint64_t(ihdr.width) * bitsPerPixel / 8 + 2) * ihdr.height, ImageDataBytes(bytes))) {
        error = "the PNG is truncated (far too little image data for its size)";
        return false;
    }
    size_t size = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) {
        error = std::string("the PNG cannot be decoded (") + spng_strerror(rc) + ")";
        return false;
    }
    const int w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);
    // libspng delivers the top row first, so it decodes into this buffer and the rows are flipped
    // into `out` afterwards.
    std::vector<engine::Color32> top(static_cast<size_t>(w) * h);
    // Guards the decode below, which writes `size` bytes into this buffer.
    if (size != top.size() * 4) {
        error = "the PNG decoder reported an unexpected image size";
        return false;
    }
    // SPNG_DECODE_TRNS applies the tRNS chunk to the alpha channel; without it, palette, grey and
    // RGB images with such a chunk would come out opaque.
    if (int rc = spng_decode_image(ctx.get(), top.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        error = std::string("the PNG data is corrupt or truncated (") + spng_strerror(rc) + ")";
        return false;
    }
    spng_trns trns{};
    // A result of 0 means that the chunk is present, which gives alpha to colour types that have
    // no alpha channel of their own.
    const bool hasTrns = spng_get_trns(ctx.get(), &trns) == 0;
    out.width = w;
    out.height = h;
    out.hasAlpha = hasTrns || ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                   ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
    out.pixels.resize(top.size());
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.pixels.data() + static_cast<size_t>(h - 1 - y) * w, top.data() + static_cast<size_t>(y) * w,
                    static_cast<size_t>(w) * 4);
    }
    return true;
}

std::vector<uint8_t> PngCodec::Encode(const engine::Color32* pixels, int width, int height, bool alpha, int level) {
    const int bpp = alpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    // Filtered scanlines: each row uses the Sub filter (difference to the pixel on the left), which suits
    // photos and costs one subtraction per byte.
    std::vector<uint8_t> raw((rowBytes + 1) * static_cast<size_t>(height));
    // Holds the unfiltered row, because the differences must be taken between original bytes and
    // not between ones already filtered.
    std::vector<uint8_t> line(rowBytes);
    for (int y = 0; y < height; ++y) {
        const engine::Color32* src = pixels + static_cast<size_t>(height - 1 - y) * width;
        uint8_t* dst = raw.data() + static_cast<size_t>(y) * (rowBytes + 1);
        // Filter type 1 is Sub, which Unfilter undoes in its case 1.
        dst[0] = 1;
        uint8_t* f = dst + 1;
        if (alpha) {
            std::memcpy(line.data(), src, rowBytes);
        } else {
            for (int x = 0; x < width; ++x) {
                line[x * 3] = src[x].r;
                line[x * 3 + 1] = src[x].g;
                line[x * 3 + 2] = src[x].b;
            }
        }
        for (int i = 0; i < bpp; ++i)
            f[i] = line[i];
        // Differences wrap modulo 256: 5 after 10 is stored as 251, and decoding adds 251 + 10 =
        // 261, which wraps back to 5.
        for (size_t i = bpp; i < rowBytes; ++i)
            f[i] = uint8_t(line[i] - line[i - bpp]);
    }
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> comp(libdeflate_alloc_compressor(level));
    // The bound is the worst case for this input size, so the compressed stream fits; zsize below
    // is the part really used.
    std::vector<uint8_t> z(libdeflate_zlib_compress_bound(comp.get(), raw.size()));
    size_t zsize = libdeflate_zlib_compress(comp.get(), raw.data(), raw.size(), z.data(), z.size());

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    // Beyond the compressed data the file needs 8 bytes of signature, 25 for IHDR and 12 each for
    // the IDAT framing and IEND, 57 in all, so the vector does not grow again.
    out.reserve(zsize + 64);
    uint8_t ihdr[13];
    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    ihdr[0] = uint8_t(w >> 24), ihdr[1] = uint8_t(w >> 16), ihdr[2] = uint8_t(w >> 8), ihdr[3] = uint8_t(w);
    ihdr[4] = uint8_t(h >> 24), ihdr[5] = uint8_t(h >> 16), ihdr[6] = uint8_t(h >> 8), ihdr[7] = uint8_t(h);
    ihdr[8] = 8;              // bit depth
    ihdr[9] = alpha ? 6 : 2;  // colour type: RGBA or RGB
    // Compression method, filter method and interlacing: 0 is deflate, the standard filters and no
    // interlacing.
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    PutChunk(out, "IHDR", ihdr, sizeof ihdr);
    PutChunk(out, "IDAT", z.data(), zsize);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace graphics
