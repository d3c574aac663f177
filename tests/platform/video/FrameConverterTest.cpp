#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/video/FrameConverter.h"
#include "platform/video/Mp4Writer.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

struct Expected {
    uint32_t argb;
    int y, u, v;
};

// Studio-range BT.709, as the stream is tagged; a 2 x 2 block's chroma is the mean of its four pixels.
TEST(FrameConverterTest, ColoursBecomeStudioRangeBt709WithChromaFromEachBlock) {
    video::RecorderSettings settings;
    settings.width = 8;
    settings.height = 4;
    std::unique_ptr<AVFrame, FrameDeleter> picture(video::Mp4Writer::NewPicture(settings));
    video::FrameConverter converter;
    const Expected cases[] = {{0xffffffff, 235, 128, 128},
                              {0xff000000, 16, 128, 128},
                              {0xffff0000, 63, 102, 240},
                              {0xff00ff00, 173, 42, 26},
                              {0xff0000ff, 32, 240, 118}};
    for (const Expected& c : cases) {
        const std::vector<uint32_t> pixels(8 * 4, c.argb);
        ASSERT_TRUE(converter.Convert(pixels.data(), 8, 4, 8 * 4, picture.get()));
        EXPECT_EQ(picture->data[0][5], c.y) << std::hex << c.argb;
        EXPECT_EQ(picture->data[1][picture->linesize[1] + 3], c.u) << std::hex << c.argb;
        EXPECT_EQ(picture->data[2][picture->linesize[2] + 3], c.v) << std::hex << c.argb;
    }

    // A block of two red and two blue pixels has the chroma of their mean; its lumas stay apart.
    std::vector<uint32_t> pixels(8 * 4, 0xff000000);
    pixels[0] = pixels[8 + 1] = 0xffff0000;
    pixels[1] = pixels[8] = 0xff0000ff;
    ASSERT_TRUE(converter.Convert(pixels.data(), 8, 4, 8 * 4, picture.get()));
    EXPECT_EQ(picture->data[0][0], 63);
    EXPECT_EQ(picture->data[0][1], 32);
    EXPECT_EQ(picture->data[1][0], (102 + 240 + 1) / 2);
    EXPECT_EQ(picture->data[2][0], (240 + 118 + 1) / 2);
    EXPECT_EQ(picture->data[1][1], 128) << "the next block is black";
}

// The AVX2 copy of the same-size conversion gives the portable copy's bytes, on a picture of random colours whose
// rows are padded and whose width is not a multiple of any vector.
TEST(FrameConverterTest, EveryInstructionSetGivesTheSameBytes) {
    if (!video::CpuHasAvx2())
        GTEST_SKIP() << "this processor has no AVX2";
    video::RecorderSettings settings;
    settings.width = 646;
    settings.height = 484;
    const int stride = settings.width + 10;
    std::vector<uint32_t> pixels(static_cast<size_t>(stride) * settings.height);
    std::mt19937 random(33);
    for (uint32_t& p : pixels)
        p = static_cast<uint32_t>(random());

    std::vector<uint8_t> planes[2];
    const video::InstructionSet sets[] = {video::InstructionSet::Portable, video::InstructionSet::Avx2};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<AVFrame, FrameDeleter> picture(video::Mp4Writer::NewPicture(settings));
        video::SameSizeKernelFor(sets[i])(pixels.data(), stride * 4, picture.get());
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? settings.height : settings.height / 2;
            const int width = plane == 0 ? settings.width : settings.width / 2;
            for (int y = 0; y < rows; ++y) {
                const uint8_t* row = picture->data[plane] + static_cast<ptrdiff_t>(y) * picture->linesize[plane];
                planes[i].insert(planes[i].end(), row, row + width);
            }
        }
    }
    EXPECT_TRUE(planes[0] == planes[1]);
}

}  // namespace
