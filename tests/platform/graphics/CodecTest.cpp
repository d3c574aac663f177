/*
 * Runs pictures through the PNG, JPEG and SVG decoders and compares size, pixels and error text
 * with known answers. The input comes from libpng, from the texture encoder, from stored files or
 * from bytes put together by hand, so that a mistake shared by encoder and decoder can still show.
 * Pixel arrays hold the bottom row first while PNG files hold the top row first, and much of the
 * index arithmetic here is that flip. The last test takes files from the content folder through
 * Resources to textures and sprites.
 */
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "GraphicsTestUtil.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/SvgCodec.h"

using namespace graphics;
using engine::Color32;

namespace {

// Gives each channel its own slope, so swapped channels, rows or columns change the result. Row 0
// is the bottom row.
std::vector<Color32> Gradient(int w, int h, bool alpha) {
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // At x = 5, y = 0 this gives (35, 0, 0) with alpha 25. Alpha may pass 255 and wraps: x
            // + y = 58 gives 290, stored as 34.
            px[y * w + x] =
                Color32(uint8_t(x * 7), uint8_t(y * 11), uint8_t((x * y) & 255), alpha ? uint8_t((x + y) * 5) : 255);
        }
    }
    return px;
}

// A PNG written by libpng: colour type RGB, RGBA or grey, optionally interlaced, with every filter allowed.
std::vector<uint8_t> WithLibpng(const std::vector<Color32>& px, int w, int h, int colorType, bool interlace) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over its output in pieces; the callback finds the vector through the io pointer
    // and appends each piece, so out has to stay alive until png_write_end.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Lets libpng choose a filter row by row, so the decoder may meet any of them in one file.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_write_info(png, info);
    const int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    // libpng takes pointers to rows, so these buffers have to live until the image is written.
    std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(static_cast<size_t>(w) * channels));
    std::vector<png_bytep> pointers(h);
    for (int y = 0; y < h; ++y) {
        // Turns the bottom-first input into the top-first order of PNG: with h = 17, file row 0 is
        // taken from input row 16.
        const Color32* src = px.data() + static_cast<size_t>(h - 1 - y) * w;
        for (int x = 0; x < w; ++x) {
            // Grey files have one channel, filled from green; the RGB case simply stops before
            // alpha.
            const uint8_t values[4] = {channels == 1 ? src[x].g : src[x].r, src[x].g, src[x].b, src[x].a};
            for (int c = 0; c < channels; ++c)
                rows[y][x * channels + c] = values[c];
        }
        pointers[y] = rows[y].data();
    }
    // Takes the whole image in one call, which lets libpng make the several passes that
    // interlacing needs.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

class CodecTest : public GraphicsTest {};

TEST_F(CodecTest, PngsFromOtherEncodersDecode) {
    const int w = 33, h = 17;
    const std::vector<Color32> px = Gradient(w, h, true);
    struct Case {
        int colorType;
        bool interlace;
    };
    // Interlacing is tried with RGB alone; the other colour types are read row after row.
    for (Case c : {Case{PNG_COLOR_TYPE_RGB, false}, Case{PNG_COLOR_TYPE_RGBA, false}, Case{PNG_COLOR_TYPE_RGB, true},
                   Case{PNG_COLOR_TYPE_GRAY, false}}) {
        DecodedImage image;
        std::string error;
        // The ASSERT stops the test here, since the loop below indexes pixels that a failed decode
        // would not have.
        ASSERT_TRUE(PngCodec::Decode(WithLibpng(px, w, h, c.colorType, c.interlace), image, error)) << error;
        ASSERT_EQ(image.width, w);
        EXPECT_EQ(image.hasAlpha, c.colorType == PNG_COLOR_TYPE_RGBA);
        for (size_t i = 0; i < px.size(); ++i) {
            const Color32 e = px[i];
            // What survives each colour type: grey spreads the green value over three channels,
            // RGB loses its alpha and reads as 255, and RGBA keeps all four.
            const Color32 want = c.colorType == PNG_COLOR_TYPE_GRAY  ? Color32(e.g, e.g, e.g, 255)
                                 : c.colorType == PNG_COLOR_TYPE_RGB ? Color32(e.r, e.g, e.b, 255)
                                                                     : e;
            ASSERT_EQ(image.pixels[i], want) << "pixel " << i << " colour type " << c.colorType;
        }
    }
}

TEST_F(CodecTest, EncodeToPngDecodesToTheSamePixels) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        const bool alpha = format == TextureFormat::RGBA32;
        auto* tex = engine::Object::New<Texture2D>(37, 23, format);
        tex->SetPixels32(Gradient(37, 23, alpha));
        const std::vector<uint8_t> png = tex->EncodeToPNG();
        // The colour type follows 8 bytes of signature, 8 of chunk length and type, 8 of width and
        // height and 1 of bit depth, so it is byte 25. PNG uses 6 for RGBA and 2 for RGB.
        EXPECT_EQ(png[25], alpha ? 6 : 2) << "colour type in IHDR";

        // Starts at another size, so the load has to resize the texture as well as fill it.
        auto* back = engine::Object::New<Texture2D>(2, 2);
        ASSERT_TRUE(back->LoadImage(png));
        EXPECT_EQ(back->width(), 37);
        EXPECT_EQ(back->height(), 23);
        EXPECT_EQ(back->GetPixels32(), tex->GetPixels32());
        // Bottom-left stays bottom-left: rows are stored bottom first on both sides.
        EXPECT_EQ(back->GetPixel32(5, 0), Color32(35, 0, 0, alpha ? 25 : 255));
    }
}

TEST_F(CodecTest, EveryScanlineFilterDecodes) {
    // 5 x 5 files whose row y uses filter y (none, sub, up, average, Paeth); value = x*37 + y*11 + channel*5.
    struct Case {
        const char* file;
        int channels;
    };
    for (Case c : {Case{"filters-rgb.png", 3}, Case{"filters-rgba.png", 4}, Case{"filters-gray.png", 1}}) {
        auto bytes = engine::Files::ReadAll(std::filesystem::path(QCM_TEST_DATA_DIR) / "images" / c.file);
        ASSERT_TRUE(bytes) << c.file;
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(PngCodec::Decode(*bytes, image, error)) << c.file << ": " << error;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                // The largest value is 4*37 + 4*11 + 3*5 = 207, so nothing wraps and each expected
                // byte is the plain sum.
                auto v = [&](int ch) { return uint8_t((x * 37 + y * 11 + ch * 5) & 255); };
                const Color32 want = c.channels == 1 ? Color32(v(0), v(0), v(0), 255)
                                                     : Color32(v(0), v(1), v(2), c.channels == 4 ? v(3) : 255);
                // The formula counts y from the top as the file does, but the decoded rows start
                // at the bottom: file row 0 is found at indices 20 to 24.
                ASSERT_EQ(image.pixels[(4 - y) * 5 + x], want) << c.file << " row " << y << " column " << x;
            }
        }
    }
}

TEST_F(CodecTest, BadPngsYieldNoTextureAndALoggedReason) {
    auto* tex = engine::Object::New<Texture2D>(8, 8);
    tex->SetPixels32(Gradient(8, 8, true));
    const std::vector<uint8_t> good = tex->EncodeToPNG();

    // Keeps the signature and header, so the failure has to be noticed while reading the data that
    // follows.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> corrupt = good;
    corrupt[good.size() / 2] ^= 0x5a;  // inside the compressed data: the CRC no longer matches
    std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);

    for (const auto& bytes : {truncated, corrupt, signatureOnly, std::vector<uint8_t>{}}) {
        // A new capture for each input lets the count below start from zero.
        engine::Debug::Capture log;
        // 3 x 4 differs from the 8 x 8 source, so a load that resized before failing would show in
        // the width.
        auto* target = engine::Object::New<Texture2D>(3, 4);
        EXPECT_FALSE(target->LoadImage(bytes));
        EXPECT_EQ(target->width(), 3) << "a failed load leaves the texture as it was";
        // One failed load reports one error; logging it again on the way up would break this
        // count.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(log.Contains("LoadImage"));
    }
}

// A PNG with a valid header of the given size and a small image chunk (valid checksums throughout).
std::vector<uint8_t> ClaimedSize(uint32_t w, uint32_t h, uint8_t colorType) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG stores its numbers with the highest byte first.
    auto put32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(uint8_t(v >> shift));
    };
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        put32(static_cast<uint32_t>(data.size()));
        // Taken after the length is written, because a chunk's checksum covers its type and data
        // but not its length. Hence also the data size plus 4 below.
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        put32(libdeflate_crc32(0, png.data() + start, data.size() + 4));
    };
    chunk("IHDR", {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 24), uint8_t(h >> 16),
                   uint8_t(h >> 8), uint8_t(h), 8, colorType, 0, 0, 0});
    chunk("IDAT", {0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return png;
}

TEST_F(CodecTest, OversizedImagesAreRefusedBeforeDecoding) {
    // Beyond a size limit (the reason names the one broken), and within them but with far too little data to be
    // real (RGBA and grey).
    struct Case {
        uint32_t w, h;
        uint8_t colorType;
        const char* reason;
    };
    // 100000 breaks the limit on a side. 10000 x 10000 keeps to it but makes 100 million pixels,
    // over the limit on the total. 8000 x 8000 is 64 million and passes both, yet needs 256
    // million bytes as RGBA, while deflate can expand 8 bytes to only about 8 thousand. A width of
    // 0 has its own reason.
    for (Case c : {Case{100000, 100000, 6, "16384 pixels a side"}, Case{10000, 10000, 2, "(64 megapixels) in all"},
                   Case{8000, 8000, 6, "truncated"}, Case{8000, 8000, 0, "truncated"}, Case{0, 5, 6, "no pixels"}}) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(PngCodec::Decode(ClaimedSize(c.w, c.h, c.colorType), image, error)) << c.w << " x " << c.h;
        // A refusal must not leave a large buffer behind in the result.
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(CodecTest, JpegDecodesAndTruncatedJpegFails) {
    std::vector<Color32> px(16 * 32, Color32(200, 30, 40));
    // The first 16 * 16 entries are rows 0 to 15, which is the lower half because the bottom row
    // comes first.
    for (int i = 0; i < 16 * 16; ++i)
        px[i] = Color32(10, 20, 230);  // bottom half blue
    const std::vector<uint8_t> jpeg = EncodeJpeg(px, 16, 32);

    auto* tex = engine::Object::New<Texture2D>(2, 2);
    ASSERT_TRUE(tex->LoadImage(jpeg));
    EXPECT_EQ(tex->width(), 16);
    EXPECT_EQ(tex->height(), 32);
    // JPEG is lossy, hence the tolerance of 12. Rows 28 and 2 lie well away from the colour edge
    // at row 16, where the two colours could bleed into each other.
    EXPECT_TRUE(Near(tex->GetPixel32(8, 28), Color32(200, 30, 40), 12));
    EXPECT_TRUE(Near(tex->GetPixel32(8, 2), Color32(10, 20, 230), 12)) << "the bottom stays at the bottom";

    // Begins after the good load, so the two errors counted below belong to the two cut files.
    engine::Debug::Capture log;
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    EXPECT_FALSE(tex->LoadImage(cut));
    std::vector<uint8_t> headerOnly(jpeg.begin(), jpeg.begin() + 20);
    EXPECT_FALSE(tex->LoadImage(headerOnly));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
}

TEST_F(CodecTest, SvgRasterisesAtTheRequestedSize) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
        "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/></svg>";
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(svg.data()), svg.size());
    DecodedImage image;
    std::string error;
    // Asks for twice the document's 20 x 10, so the red rectangle should cover columns 0 to 19 of
    // 40.
    ASSERT_TRUE(SvgCodec::Decode(bytes, image, error, 40, 20)) << error;
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 20);
    // Row 10, column 5. The picture is the same in every row, so this probe does not depend on
    // which end rows start from.
    EXPECT_EQ(image.pixels[10 * 40 + 5], Color32(255, 0, 0, 255)) << "left half red";
    EXPECT_EQ(image.pixels[10 * 40 + 35].a, 0) << "right half transparent";

    // Without a requested size the document's own is used. The same image object is passed again,
    // so the earlier 40 x 20 has to be replaced.
    ASSERT_TRUE(SvgCodec::Decode(bytes, image, error));
    EXPECT_EQ(image.width, 20);

    const std::string broken = "<svg xmlns='http://www.w3.org/2000/svg' width='20'><rect";
    EXPECT_FALSE(SvgCodec::Decode({reinterpret_cast<const uint8_t*>(broken.data()), broken.size()}, image, error));
    // 100000 is too large as a texture side; 3333333341 is also more than a 32-bit int can hold,
    // so converting it carelessly could turn it into something that looks acceptable.
    for (const char* size : {"width='100000' height='100000'", "width='3333333341' height='230'"}) {
        const std::string huge = std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + size + "/>";
        std::span<const uint8_t> svg(reinterpret_cast<const uint8_t*>(huge.data()), huge.size());
        EXPECT_FALSE(SvgCodec::Decode(svg, image, error)) << size;
        int w = 0, h = 0;
        // GetSize may either refuse such a document or report its size, but a size it reports must
        // be one that textures reject.
        if (SvgCodec::GetSize(svg, w, h, error)) {
            EXPECT_FALSE(Texture::IsValidSize(w, h)) << size;
        }
    }
}

TEST_F(CodecTest, ResourcesLoadTexturesAndSpritesByPath) {
    const auto content = dataDir / "content";
    std::filesystem::create_directories(content / "art");
    // Resources finds files below this folder, so it has to be set before the first Load.
    engine::Application::SetStreamingAssetsPath(content);
    auto* tex = SolidTexture(4, 2, Color32(1, 2, 3, 255), TextureFormat::RGB24);
    const std::vector<uint8_t> png = tex->EncodeToPNG();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(content / "art" / "Pow.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    // The path is given without an ending; the same name serves for a PNG or an SVG and for a
    // texture or a sprite.
    Texture2D* loaded = engine::Resources::Load<Texture2D>("art/Pow");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->format(), TextureFormat::RGB24);
    EXPECT_EQ(loaded->GetPixel32(3, 1), Color32(1, 2, 3, 255));
    Sprite* sprite = engine::Resources::Load<Sprite>("art/Pow");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 4, 2));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);

    // A small SVG icon becomes a sharper sprite of the same size in units: more pixels, more pixels per unit.
    std::ofstream(content / "art" / "Icon.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='128' height='64'><rect width='128' height='64'/></svg>";
    Sprite* icon = engine::Resources::Load<Sprite>("art/Icon");
    ASSERT_NE(icon, nullptr);
    // Twice the pixels at twice the pixels per unit: 256 / 200 and 128 / 100 are both 1.28 units
    // wide.
    EXPECT_EQ(icon->rect(), engine::Rect(0, 0, 256, 128));
    EXPECT_FLOAT_EQ(icon->pixelsPerUnit(), 200.0f);
    EXPECT_EQ(engine::Resources::Load<Texture2D>("art/Icon")->width(), 128) << "textures keep the document size";
}

}  // namespace
