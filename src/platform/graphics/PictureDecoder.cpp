/*
 * Turns the bytes of a picture file into an opaque image that fills a requested frame. Read checks
 * the file's size and loads it, then hands the bytes to Decode, which recognises the format from
 * its content, tests the size the header claims and only then lets a codec allocate pixels. The
 * decoded picture is turned upright, flattened onto white and placed by PictureFit, in that order.
 * Failures come back as a problem with a text for the log; no state is kept between calls.
 */
#include "platform/graphics/PictureDecoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/engine/Files.h"
#include "platform/graphics/HeifCodec.h"
#include "platform/graphics/ImageOrientation.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/WebpCodec.h"

namespace graphics {

namespace {

enum class Format { Png, Jpeg, Webp, Heif };

PictureDecoder::Result Problem(EPictureProblem problem, std::string detail) {
    return {problem, std::move(detail)};
}

std::string SizeText(int64_t w, int64_t h) {
    return std::to_string(w) + " x " + std::to_string(h) + " pixels";
}

// The size in a PNG's header chunk, which always comes first.
bool PngSize(std::span<const uint8_t> bytes, int64_t& w, int64_t& h) {
    // An 8-byte signature and a 4-byte chunk length precede the chunk name at 12; the width
    // follows at 16 and the height at 20, both big-endian, so 24 bytes are enough.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    auto get = [&](size_t at) {
        return int64_t(bytes[at]) << 24 | int64_t(bytes[at + 1]) << 16 | int64_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    w = get(16);
    h = get(20);
    return true;
}

// Flattens a transparent picture onto white, as it would look printed.
void Flatten(DecodedImage& image) {
    if (!image.hasAlpha)
        return;
    for (engine::Color32& c : image.pixels) {
        // White's share of the blend, scaled by 255 like c.r * a; adding 127 before the division
        // rounds to nearest. Black at alpha 128 gives (0 + 32385 + 127) / 255 = 127, and the sum
        // never exceeds 255 after dividing.
        const uint32_t a = c.a, back = 255 * (255 - a);
        c = {uint8_t((c.r * a + back + 127) / 255), uint8_t((c.g * a + back + 127) / 255),
             uint8_t((c.b * a + back + 127) / 255), 255};
    }
    image.hasAlpha = false;
}

}  // namespace

// Looks at the extension alone and never opens the file; Decode ignores the name and goes by the
// bytes.
bool PictureDecoder::HasPictureName(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII letters.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static const char* kExtensions[] = {".png",  ".jpg",  ".jpeg", ".jpe", ".jfif",
                                        ".webp", ".heic", ".heif", ".hif", ".avif"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

PictureDecoder::Result PictureDecoder::Read(const std::filesystem::path& file, const PictureFit& fit,
                                            DecodedImage& out) {
    std::string error;
    {
        // Checking the size on the open file first lets an oversized one be reported as TooLarge
        // with its byte count, before any of it is loaded. ReadAll gets the same limit again, and
        // its failures count as Unreadable.
        const engine::Files::ReadableFile open = engine::Files::OpenForReading(file, error);
        if (!open)
            return Problem(EPictureProblem::Unreadable, error);
        if (open.size > kMaxFileBytes)
            return Problem(EPictureProblem::TooLarge, file.string() + " holds " + std::to_string(open.size) +
                                                          " bytes, more than the " + std::to_string(kMaxFileBytes) +
                                                          " a picture may have");
    }
    auto bytes = engine::Files::ReadAll(file, kMaxFileBytes, &error);
    if (!bytes)
        return Problem(EPictureProblem::Unreadable, error);
    Result r = Decode(*bytes, fit, out);
    if (!r)
        r.detail = file.string() + ": " + r.detail;
    return r;
}

PictureDecoder::Result PictureDecoder::Decode(std::span<const uint8_t> bytes, const PictureFit& fit,
                                              DecodedImage& out) {
    Format format;
    if (PngCodec::IsPng(bytes))
        format = Format::Png;
    else if (JpegCodec::IsJpeg(bytes))
        format = Format::Jpeg;
    else if (WebpCodec::IsWebp(bytes))
        format = Format::Webp;
    else if (HeifCodec::IsHeif(bytes))
        format = Format::Heif;
    else
        return Problem(EPictureProblem::NotAPicture, "the file is not a PNG, JPEG, WebP or HEIC picture");

    // What the header claims decides, before any pixel is allocated.
    std::string error;
    int64_t w = 0, h = 0;
    int iw = 0, ih = 0;
    bool known = false;
    switch (format) {
        case Format::Png:
            known = PngSize(bytes, w, h);
            break;
        case Format::Jpeg:
            known = JpegCodec::GetSize(bytes, iw, ih, error);
            break;
        case Format::Webp:
            known = WebpCodec::GetSize(bytes, iw, ih, error);
            break;
        case Format::Heif:
            known = HeifCodec::GetSize(bytes, iw, ih, error);
            break;
    }
    // PngSize has already filled the 64-bit sides, since a PNG's can exceed an int; the other
    // codecs report through ints.
    if (format != Format::Png) {
        w = iw;
        h = ih;
    }
    if (!known || w <= 0 || h <= 0)
        return Problem(EPictureProblem::Damaged, error.empty() ? "the picture's header cannot be read" : error);
    // Whole-number division keeps the test exact: with h = 30000 the quotient is 3333, so w = 3333
    // passes and 3334 is refused. Afterwards neither side exceeds kMaxPixels, which makes the int
    // casts below lossless.
    if (w > kMaxPixels / h)  // a PNG header's sides go up to 2^32 each: their product would overflow
        return Problem(EPictureProblem::TooLarge, "the picture claims " + SizeText(w, h) + ", more than " +
                                                      std::to_string(kMaxPixels / 1'000'000) + " megapixels");
    // PNG and HEIC pictures (without a thumbnail that serves) are decoded whole, so they must fit a texture.
    const bool wholeOnly = format == Format::Png || format == Format::Heif;
    if (wholeOnly && !Texture::IsValidSize(int(w), int(h)))
        return Problem(EPictureProblem::TooLarge, "the picture is " + SizeText(w, h) + ", more than " +
                                                      std::to_string(Texture::kMaxPixels / 1'000'000) +
                                                      " megapixels or " + std::to_string(Texture::kMaxDimension) +
                                                      " a side, the most this app reads of this kind");

    const int orientation = format == Format::Jpeg ? ImageOrientation::FromExif(ImageOrientation::JpegExif(bytes)) : 1;
    const bool swap = ImageOrientation::SwapsSides(orientation);
    // The fit concerns the upright picture, so the sides are exchanged for a quarter turn, while
    // minW and minH stay in stored order for the codec. A 4000 x 3000 JPEG lying on its side, for
    // a fully visible 300 x 400 frame, gives scale 0.1 and asks for at least 400 x 300. The cap at
    // 1 avoids asking a codec to enlarge.
    const double scale = std::min(1.0, fit.ScaleFor(int(swap ? h : w), int(swap ? w : h)));
    // Taking off 1e-6 stops floating-point noise just above a whole number from being rounded up
    // to an extra pixel; the floor of 1 keeps the request from reaching zero.
    const int minW = std::max(1, int(std::ceil(double(w) * scale - 1e-6)));
    const int minH = std::max(1, int(std::ceil(double(h) * scale - 1e-6)));

    DecodedImage picture;
    bool decoded = false;
    switch (format) {
        case Format::Png:
            decoded = PngCodec::Decode(bytes, picture, error);
            break;
        case Format::Jpeg:
            decoded = JpegCodec::Decode(bytes, picture, error, minW, minH);
            break;
        case Format::Webp:
            decoded = WebpCodec::Decode(bytes, picture, error, minW, minH);
            break;
        case Format::Heif:
            decoded = HeifCodec::Decode(bytes, picture, error, minW, minH);
            break;
    }
    if (!decoded)
        return Problem(EPictureProblem::Damaged, error);
    // Place must come last: it measures the upright sides and ignores alpha, so transparency has
    // to be blended into the colours before it runs.
    ImageOrientation::Apply(picture, orientation);
    Flatten(picture);
    out = fit.Place(picture);
    // Place also returns no pixels when the frame itself has no width or height.
    if (out.pixels.empty())
        return Problem(EPictureProblem::Damaged, "the picture has no pixels to show");
    return {};
}

}  // namespace graphics
