/*
 * Checks three things: version numbers that let a texture or material show that it changed, the
 * pixel layout and size limits of Texture2D, and the way of pixels from a texture through a blit
 * into a render texture and back by ReadPixels. The active render texture is shared state outside
 * the objects, so the readback test sets it before clearing, blitting and reading, and puts it
 * back to null afterwards.
 */
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "platform/graphics/GL.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderTexture.h"

using namespace graphics;
using engine::Color;
using engine::Color32;

namespace {

class TextureTest : public GraphicsTest {};

TEST_F(TextureTest, EveryChangeTakesANewVersion) {
    auto* tex = engine::Object::New<Texture2D>(4, 4);
    uint64_t last = tex->version();
    // Moves the remembered version forward on each call, so every check covers just the change
    // made since the check before it.
    auto changed = [&] {
        const bool differs = tex->version() != last;
        last = tex->version();
        return differs;
    };
    tex->SetPixel(1, 1, Color::red());
    EXPECT_TRUE(changed());
    tex->SetPixels32(std::vector<Color32>(16, Color32(1, 2, 3, 4)));
    EXPECT_TRUE(changed());
    tex->mutableData()[0] = Color32(9, 9, 9, 9);
    tex->Apply();
    EXPECT_TRUE(changed());
    tex->Reinitialize(8, 2);
    EXPECT_TRUE(changed());
    // The old 4x4 and the new 8x2 both hold 16 pixels; the new version is what shows the change.
    EXPECT_EQ(tex->GetPixels32().size(), 16u);

    auto* other = engine::Object::New<Texture2D>(4, 4);
    EXPECT_NE(other->version(), tex->version()) << "versions are unique across textures";

    auto* mat = engine::Object::New<Material>(Shader::kPanelFilter);
    uint64_t mv = mat->version();
    mat->SetFloat("_GradientPow", 2);
    EXPECT_NE(mat->version(), mv);
    mv = mat->version();
    mat->SetFloat("_GradientPow", 2);
    EXPECT_EQ(mat->version(), mv) << "setting the same value is no change";
    mat->EnableKeyword("_SecondaryTexture");
    EXPECT_NE(mat->version(), mv);
}

TEST_F(TextureTest, PixelsAreStraightRgbaBottomRowFirst) {
    auto* tex = engine::Object::New<Texture2D>(2, 2);
    // Index is y * width + x with row 0 at the bottom, so px[2] is x 0, y 1: the left pixel of the
    // top row.
    std::vector<Color32> px = {Color32(255, 0, 0, 255), Color32(0, 255, 0, 128), Color32(0, 0, 255, 255),
                               Color32(10, 20, 30, 0)};
    tex->SetPixels32(px);
    EXPECT_EQ(tex->GetPixels32(), px) << "straight alpha survives, even at alpha 0";
    const Surface& s = tex->surface();
    EXPECT_EQ(PixelAt(s, 0, 0), px[0]);
    EXPECT_EQ(PixelAt(s, 0, 1), px[2]) << "row 1 is the top row";

    auto* rgb = engine::Object::New<Texture2D>(1, 1, TextureFormat::RGB24);
    rgb->SetPixel(0, 0, Color(1, 0, 0, 0.2f));
    EXPECT_EQ(rgb->GetPixel32(0, 0).a, 255) << "RGB24 has no alpha";

    EXPECT_THROW(tex->SetPixels32(std::vector<Color32>(3)), std::invalid_argument);
    // The pixel count here, 10,000,000,000, does not fit in 32 bits, so a product taken in 32 bits
    // could wrap to a smaller size.
    EXPECT_THROW(engine::Object::New<Texture2D>(100000, 100000), std::invalid_argument);
    EXPECT_THROW(engine::Object::New<Texture2D>(0, 5), std::invalid_argument);
}

TEST_F(TextureTest, BlitAndReadPixelsThroughTheActiveRenderTexture) {
    auto* source = engine::Object::New<Texture2D>(2, 2);
    source->SetPixels32(
        std::vector<Color32>{Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255), Color32(255, 255, 255)});
    // With point filtering each source pixel fills a 2x2 block of the 4x4 target, so the corners
    // checked below hold unblended colours.
    source->filterMode = FilterMode::Point;
    auto* rt = engine::Object::New<RenderTexture>(4, 4, 24);
    RenderTexture::SetActive(rt);
    GL::Clear(true, true, Color::clear());
    Graphics::Blit(source, rt, nullptr);

    auto* read = engine::Object::New<Texture2D>(4, 4, TextureFormat::RGB24);
    read->ReadPixels({0, 0, 4, 4}, 0, 0);
    read->Apply();
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(read->GetPixel32(0, 0), Color32(255, 0, 0)));
    EXPECT_TRUE(Near(read->GetPixel32(3, 0), Color32(0, 255, 0)));
    EXPECT_TRUE(Near(read->GetPixel32(0, 3), Color32(0, 0, 255)));
    EXPECT_TRUE(Near(read->GetPixel32(3, 3), Color32(255, 255, 255)));

    // A source rectangle partly outside the target is clipped, not read out of bounds.
    auto* part = engine::Object::New<Texture2D>(3, 3);
    RenderTexture::SetActive(rt);
    // Only columns and rows 2 and 3 of the rectangle lie in the 4x4 target. They land on 1 and 2
    // of the 3x3 texture, so (1, 1) gets white from (2, 2) and (0, 0) stays as it was created.
    part->ReadPixels({2, 2, 5, 5}, 1, 1);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(part->GetPixel32(1, 1), Color32(255, 255, 255)));
    EXPECT_EQ(part->GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

}  // namespace
