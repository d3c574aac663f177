// What vector targets (PDF pages) need of the graphics layer: JPEG bytes of a picture, the SVG behind a texture
// while its pixels are the drawn document, and photos stored once however often they are drawn.
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "GraphicsTestUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/VectorArt.h"
#include "platform/graphics/VectorTarget.h"

using namespace graphics;
using engine::Color32;

namespace {

// Runs the picture-to-PDF path in pieces, with no window and no stored sample files. TwoColours
// paints a picture whose halves differ, so a flipped or recoloured result shows up at once. One
// test sends it through JpegCodec and back, one loads an SVG sprite and then spoils its pixels,
// and one hands pictures to a VectorTarget on a cairo PDF surface that writes into memory.
// Surfaces are compared by pointer where the point is that nothing was copied or stored again.
class VectorTest : public GraphicsTest {};

// A picture of two colours, the top half `top` and the bottom half `bottom` (alpha as given).
Surface TwoColours(int w, int h, Color32 top, Color32 bottom) {
    Surface s(w, h);
    // Row 0 is the top one: with h = 32, rows 0 to 15 take `top` and rows 16 to 31 take `bottom`.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            s.row(y)[x] = PixelConvert::Premultiply(y < h / 2 ? top : bottom);
    }
    // The rows were written directly, without cairo drawing, so the surface has to be marked as
    // changed before it is used.
    s.MarkDirty();
    return s;
}

TEST_F(VectorTest, JpegEncodingKeepsSizeColoursAndWhichWayIsUp) {
    std::string error;
    const std::vector<uint8_t> jpeg =
        JpegCodec::Encode(TwoColours(48, 32, Color32(200, 30, 40), Color32(10, 20, 230)), 90, error);
    ASSERT_FALSE(jpeg.empty()) << error;
    DecodedImage image;
    ASSERT_TRUE(JpegCodec::Decode(jpeg, image, error)) << error;
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 32);
    // Decoded pixels run from the bottom row up.
    EXPECT_TRUE(Near(image.pixels[2 * 48 + 20], Color32(10, 20, 230), 12));
    // Row 29 from the bottom is row 2 from the top (31 - 29), so it has the top colour. The
    // tolerance of 12 allows for JPEG loss.
    EXPECT_TRUE(Near(image.pixels[29 * 48 + 20], Color32(200, 30, 40), 12));
    // An empty surface yields no bytes and a message, not an exception.
    EXPECT_TRUE(JpegCodec::Encode(Surface(), 90, error).empty());
    EXPECT_FALSE(error.empty());
}

TEST_F(VectorTest, ATextureHasItsArtOnlyWhileItsPixelsAreTheDrawnDocument) {
    const auto content = dataDir / "content";
    std::filesystem::create_directories(content / "art");
    engine::Application::SetStreamingAssetsPath(content);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(content / "art" / "Star.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><circle cx='32' cy='32' r='30'/></svg>";
    Sprite* sprite = engine::Resources::Load<Sprite>("art/Star");
    ASSERT_NE(sprite, nullptr);
    Texture2D* texture = sprite->texture();
    EXPECT_NE(VectorArt::Of(texture), nullptr);
    EXPECT_EQ(VectorArt::Of(SolidTexture(4, 4, Color32(1, 2, 3, 255))), nullptr) << "pixels of its own, no art";
    texture->SetPixel(0, 0, engine::Color::white());
    EXPECT_EQ(VectorArt::Of(texture), nullptr) << "changed pixels are no longer the document";
}

TEST_F(VectorTest, AnOpaquePhotoIsStoredOnceAsJpegAndOthersGoAsTheyAre) {
    std::vector<uint8_t> pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &pdf, 100, 100);
    {
        // The inner block ends the target and its stored photos before the surface below is
        // finished.
        VectorTarget target(surface);
        const Surface photo = TwoColours(40, 30, Color32(200, 30, 40), Color32(10, 20, 230));
        const Surface stored = target.Photo(photo);
        EXPECT_EQ(cairo_image_surface_get_format(stored.get()), CAIRO_FORMAT_RGB24);
        const unsigned char* jpeg = nullptr;
        unsigned long length = 0;
        cairo_surface_get_mime_data(stored.get(), CAIRO_MIME_TYPE_JPEG, &jpeg, &length);
        EXPECT_TRUE(jpeg && JpegCodec::IsJpeg({jpeg, length}));
        // The same pixels in another picture are the same photo.
        EXPECT_EQ(target.Photo(photo.Clone()).get(), stored.get());
        EXPECT_EQ(target.photoCount(), 1u);
        // Two calls to Photo with equal pixels still count the bytes of one JPEG.
        EXPECT_EQ(target.photoBytes(), length);

        const Surface seeThrough = TwoColours(40, 30, Color32(200, 30, 40, 128), Color32(10, 20, 230));
        // JPEG has no alpha, so a half-transparent picture comes back as the very same surface and
        // adds nothing to the count.
        EXPECT_EQ(target.Photo(seeThrough).get(), seeThrough.get());
        EXPECT_EQ(target.photoCount(), 1u);
    }
    // Finishing writes the rest of the document through the callback, so `pdf` has to outlive this
    // call; the status then tells whether any write failed.
    cairo_surface_finish(surface);
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

}  // namespace
