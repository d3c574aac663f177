// Resampling textures in the three filter modes, and sprites from files and stored PNG bytes.
#include <gtest/gtest.h>

#include <fstream>

#include "camera/TextureUtils.h"
#include "platform/engine/Debug.h"
#include "support/EngineTest.h"

using Mode = TextureUtils::ImageFilterMode;

namespace {

// A grey texture whose pixel (x, y), bottom row first, has the level given in `levels` (row by row).
graphics::Texture2D* Grey(int w, int h, std::vector<int> levels) {
    // `levels` needs w * h values, since one colour is built for each of them.
    auto* t = engine::Object::New<graphics::Texture2D>(w, h);
    std::vector<engine::Color32> px;
    for (int v : levels)
        px.emplace_back(uint8_t(v), uint8_t(v), uint8_t(v), 255);
    t->SetPixels32(px);
    return t;
}

// Reading back the red channel is enough because Grey writes one level to red, green and blue. A
// change in green, blue or alpha alone would not show here.
std::vector<int> Levels(graphics::Texture2D* t) {
    std::vector<int> out;
    for (auto c : t->GetPixels32())
        out.push_back(c.r);
    return out;
}

class TextureUtilsTest : public EngineTest {};

TEST_F(TextureUtilsTest, ResizeFollowsEachModesSamplingRule) {
    struct Case {
        const char* what;
        Mode mode;
        int sw, sh;
        // Both level lists run row by row from the bottom: `source` holds sw * sh values and
        // `expected` holds w * h.
        std::vector<int> source;
        int w, h;
        std::vector<int> expected;
    } cases[] = {
        {"nearest at the same size is the picture", Mode::Nearest, 3, 2, {1, 2, 3, 4, 5, 6}, 3, 2, {1, 2, 3, 4, 5, 6}},
        // x = 0, 0.5, 1, 1.5: halves round to even, so 0.5 -> 0 and 1.5 -> 2, clamped to the last column.
        {"nearest doubling rounds halves to even", Mode::Nearest, 2, 1, {10, 20}, 4, 1, {10, 10, 20, 20}},
        {"nearest past twice clamps to the last column", Mode::Nearest, 2, 1, {10, 20}, 5, 1, {10, 10, 20, 20, 20}},
        {"nearest shrinking picks every other pixel", Mode::Nearest, 4, 1, {10, 20, 30, 40}, 2, 1, {10, 30}},
        // x = 0, 0.5, 1, 1.5: the last position blends the last column with itself.
        {"bilinear blends neighbours and clamps", Mode::Biliner, 2, 1, {0, 200}, 4, 1, {0, 100, 200, 200}},
        {"bilinear in both directions",
         Mode::Biliner,
         2,
         2,
         {0, 100, 100, 200},
         4,
         2,
         {0, 50, 100, 100, 100, 150, 200, 200}},
        // Boxes: x = 0 covers column 0, x = 2 covers columns 1 and 2 (and the same for rows).
        {"average halving",
         Mode::Average,
         4,
         4,
         {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240},
         2,
         2,
         {0, 24, 96, 120}},
        // sx = 2.5: x = 0 covers columns 0..1, x = 2.5 covers 1..3 (three pixels).
        {"average over an odd box stays inside", Mode::Average, 5, 1, {0, 30, 60, 90, 120}, 2, 1, {15, 60}},
    };
    // For "average halving", the second output pixel averages 16 and 32 to 24, the third averages
    // 64 and 128 to 96, and the last averages 80, 96, 144 and 160 to 120. In the odd box, 0 and 30
    // give 15, and 30, 60 and 90 give 60, so the 120 in column 4 is never used.
    for (const Case& c : cases) {
        graphics::Texture2D* out = TextureUtils::ResizeTexture(Grey(c.sw, c.sh, c.source), c.mode, c.w, c.h);
        // A null result would be dereferenced below, so this ends the whole test, including the
        // cases still to come.
        ASSERT_NE(out, nullptr) << c.what;
        EXPECT_EQ(out->width(), c.w) << c.what;
        EXPECT_EQ(out->format(), graphics::TextureFormat::RGBA32) << c.what;
        // The vector comparison also covers the pixel count, so together with the width check it
        // pins the height.
        EXPECT_EQ(Levels(out), c.expected) << c.what;
    }
    EXPECT_EQ(TextureUtils::ResizeTexture(nullptr, Mode::Nearest, 2, 2), nullptr);
}

TEST_F(TextureUtilsTest, SpritesComeFromPictureFilesAndStoredPngBytes) {
    // Six different levels make a flipped, mirrored or shifted picture show up in the comparisons
    // below.
    graphics::Texture2D* picture = Grey(3, 2, {1, 2, 3, 4, 5, 6});
    const auto png = picture->EncodeToPNG();
    const auto file = dataDir / "thumb.png";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // LoadNewSprite opens the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    std::ofstream(dataDir / "notes.txt") << "not a picture";

    graphics::Sprite* sprite = TextureUtils::LoadNewSprite(file.string(), 100);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect().width, 3);
    EXPECT_EQ(sprite->rect().height, 2);
    EXPECT_EQ(sprite->normalizedPivot().x, 0);
    EXPECT_EQ(sprite->normalizedPivot().y, 0);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);
    EXPECT_EQ(Levels(sprite->texture()), Levels(picture));

    graphics::Sprite* thumb = TextureUtils::SpriteFromPng(png, 100);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(Levels(thumb->texture()), Levels(picture));

    // Capturing starts after the successful loads, and the entries are counted before notes.txt is
    // tried, so only the empty path and the missing file are held to silence.
    engine::Debug::Capture log;
    EXPECT_EQ(TextureUtils::LoadNewSprite("", 100), nullptr);
    EXPECT_EQ(TextureUtils::LoadTexture((dataDir / "missing.png").string()), nullptr);
    EXPECT_EQ(log.entries().size(), 0u) << "a missing file is not read, so nothing complains";
    EXPECT_EQ(TextureUtils::LoadTexture((dataDir / "notes.txt").string()), nullptr);
    // Empty PNG bytes give a null sprite, just as an empty path does.
    EXPECT_EQ(TextureUtils::SpriteFromPng({}, 100), nullptr);
}

}  // namespace
