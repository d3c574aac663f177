#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/SampleRing.h"

using audio::SampleRing;

TEST(SampleRing, KeepsTheNewestFramesAndPadsUnderrunsWithSilence) {
    SampleRing ring(4, 2);  // four stereo frames
    ring.Write(std::vector<float>{1, 1, 2, 2, 3, 3});
    ring.Write(std::vector<float>{4, 4, 5, 5});  // one frame too many: frame 1 goes
    EXPECT_EQ(ring.queuedFrames(), 4u);
    std::vector<float> out(6);
    EXPECT_EQ(ring.Read(out), 6u);
    EXPECT_EQ(out, (std::vector<float>{2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(ring.Read(out), 2u);
    EXPECT_EQ(out, (std::vector<float>{5, 5, 0, 0, 0, 0}));

    // A block larger than the ring keeps only its end; a split frame at the end is not queued.
    ring.Write(std::vector<float>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7});
    EXPECT_EQ(ring.queuedFrames(), 4u);
    std::vector<float> all(8);
    ring.Read(all);
    EXPECT_EQ(all, (std::vector<float>{3, 3, 4, 4, 5, 5, 6, 6}));
}

TEST(SampleRing, WaitsForTheStartLevelAfterStartingAndAfterRunningDry) {
    SampleRing ring(8, 1, 3);
    std::vector<float> out(2);
    ring.Write(std::vector<float>{1, 2});
    EXPECT_EQ(ring.Read(out), 0u);  // two of three queued: still silent, nothing consumed
    EXPECT_EQ(ring.queuedFrames(), 2u);
    ring.Write(std::vector<float>{3});
    EXPECT_EQ(ring.Read(out), 2u);
    EXPECT_EQ(out, (std::vector<float>{1, 2}));
    EXPECT_EQ(ring.Read(out), 1u);  // runs dry here
    EXPECT_EQ(out, (std::vector<float>{3, 0}));
    ring.Write(std::vector<float>{4, 5});
    EXPECT_EQ(ring.Read(out), 0u);
    ring.Write(std::vector<float>{6});
    EXPECT_EQ(ring.Read(out), 2u);
    EXPECT_EQ(out, (std::vector<float>{4, 5}));
}
