// Picture sizes and pixel conversions of the camera sources.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/camera/CameraFormats.h"
#include "platform/engine/Files.h"
#include "platform/graphics/ImageDecoder.h"

using camera::CameraFormats;
using camera::CameraFrame;
using camera::FrameSize;

TEST(CameraFormats, NearestSizeTakesTheLeastDifferenceAndTheLargerOnATie) {
    const FrameSize webcam[] = {{320, 240}, {640, 480}, {1280, 720}, {1920, 1080}};
    struct Case {
        FrameSize requested, expected;
    } cases[] = {
        {{1280, 960}, {1280, 720}},  // a 4:3 window asks; the 16:9 picture of the same width is nearest
        {{1920, 1080}, {1920, 1080}}, {{4000, 3000}, {1920, 1080}}, {{1, 1}, {320, 240}},
        {{960, 600}, {1280, 720}},  // 440 away from both 640x480 and 1280x720: the larger wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraFormats::NearestSize(webcam, c.requested), c.expected)
            << c.requested.width << "x" << c.requested.height;
    }
    EXPECT_EQ(CameraFormats::NearestSize({}, {640, 480}), FrameSize{});
}

TEST(CameraFormats, YuyvBecomesRgbWithSharedChroma) {
    // Two pixel pairs: black and white without colour, then a saturated red pair.
    const uint8_t yuyv[] = {16, 128, 235, 128, 81, 90, 81, 240};
    CameraFrame frame(4, 1);
    CameraFormats::YuyvToFrame(yuyv, sizeof yuyv, frame);
    EXPECT_EQ(frame.pixels[0], 0xff000000u);
    EXPECT_EQ(frame.pixels[1], 0xffffffffu);
    for (int x : {2, 3}) {
        const auto c = frame.At(x, 0);
        EXPECT_GE(c.r, 250) << x;
        EXPECT_LE(c.g, 5) << x;
        EXPECT_LE(c.b, 5) << x;
    }
}

TEST(CameraFormats, MjpegDecodesTopRowFirstLikeThePictureFile) {
    auto bytes = engine::Files::ReadAll(std::filesystem::path(QCM_TEST_DATA_DIR) / "images" / "seed-rgb.jpg");
    ASSERT_TRUE(bytes);
    graphics::DecodedImage image;
    std::string error;
    ASSERT_TRUE(graphics::ImageDecoder::Decode(*bytes, image, error));
    CameraFrame frame;
    ASSERT_TRUE(CameraFormats::MjpegToFrame(*bytes, frame, error)) << error;
    ASSERT_EQ(frame.width, image.width);
    ASSERT_EQ(frame.height, image.height);
    // The image's bottom row (first in its pixels) is the frame's last row.
    EXPECT_EQ(frame.At(0, frame.height - 1), image.pixels[0]);
    EXPECT_EQ(frame.At(frame.width - 1, 0), image.pixels[size_t(image.height - 1) * image.width + image.width - 1]);

    const uint8_t broken[] = {0xff, 0xd8, 0xff, 0xe0, 0, 0};
    EXPECT_FALSE(CameraFormats::MjpegToFrame(broken, frame, error));
}
