/*
 * Draws markers into synthetic 1280 x 720 pictures and checks which ids the detector reads back
 * from them. A list of poses goes through MarkerPicture to a camera frame, the detector turns the
 * frame into detections, and Ids reduces those to a set to compare. Damaged pictures are made from
 * raw grey buffers instead, and there an empty result is acceptable but a wrong id is not. The
 * last tests cover malformed input, the lifetime of two detectors, and the cell layout the markers
 * are drawn from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/ar/MarkerPicture.h"
#include "platform/ar/TagDetector.h"
#include "platform/ar/TagFamily.h"

namespace {

constexpr int W = 1280, H = 720;

// A set drops order and duplicates, so a marker found twice still compares equal to a single id.
std::set<int> Ids(const std::vector<ar::TagDetection>& found) {
    std::set<int> ids;
    for (const auto& d : found)
        ids.insert(d.id);
    return ids;
}

// Each call builds its own detector, so nothing learned from one picture can help or spoil the
// next.
std::set<int> Detect(const camera::CameraFrame& frame) {
    ar::TagDetector detector;
    return Ids(detector.Detect(frame));
}

struct PoseCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    ar::MarkerPose pose;
};

class MarkerPoses : public ::testing::TestWithParam<PoseCase> {};

TEST_P(MarkerPoses, MarkerIsFoundWithItsId) {
    const ar::MarkerPose& pose = GetParam().pose;
    ar::TagDetector detector;
    auto found = detector.Detect(ar::MarkerPicture::Compose(W, H, {pose}));
    // Stops the test on a mismatch, because the checks below read found[0], which an empty result
    // doesn't have.
    ASSERT_EQ(Ids(found), std::set<int>{pose.id});
    EXPECT_NEAR(found[0].centre.x, pose.centreX, 3);
    EXPECT_NEAR(found[0].centre.y, pose.centreY, 3);
}

// A printed marker at arm's length covers roughly 60 to 300 pixels of a 1280 x 720 picture.
INSTANTIATE_TEST_SUITE_P(
    Poses, MarkerPoses,
    ::testing::Values(PoseCase{"facing", {3, 640, 360, 240, 0, 0}}, PoseCase{"turned45", {17, 500, 300, 240, 45, 0}},
                      PoseCase{"turned45Other", {200, 800, 400, 200, -45, 10}},
                      PoseCase{"small", {25, 1100, 150, 64, 0, 0}}, PoseCase{"smallTurned", {33, 300, 550, 90, 40, 0}},
                      PoseCase{"rolled", {586, 640, 360, 180, 0, 37}}, PoseCase{"idZero", {0, 640, 360, 150, 20, 5}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TagDetection, TwoAndManyMarkersInOnePicture) {
    // The parentheses around the expected set keep the comma in its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(Detect(ar::MarkerPicture::Compose(W, H, {{1, 350, 360, 220, 0, 0}, {2, 930, 360, 220, 30, 0}})),
              (std::set<int>{1, 2}));

    std::vector<ar::MarkerPose> grid;
    std::set<int> expected;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 10; ++col) {
            // Ids run from 100 to 149. Centres step by 1280 / 10 = 128 and 720 / 5 = 144 from half
            // a step in, so id 149 lands at 1216, 648.
            const int id = 100 + row * 10 + col;
            grid.push_back({id, 64.0f + col * 128, 72.0f + row * 144, 110, 0, 0});
            expected.insert(id);
        }
    EXPECT_EQ(Detect(ar::MarkerPicture::Compose(W, H, grid)), expected);
}

// Pictures the scanner must not take for a marker it is not: never a wrong id, at most the one shown.
TEST(TagDetection, DamagedPicturesNeverYieldAWrongId) {
    // A fixed seed makes a failure repeatable. The blocks further down draw from the same
    // generator, so changing how much the noise takes changes them too.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(static_cast<size_t>(W * H));
    for (auto& p : noise)
        p = static_cast<uint8_t>(rng() & 0xff);
    EXPECT_TRUE(Detect(ar::MarkerPicture::FromGrey(noise, W, H)).empty()) << "noise";

    // Blocky noise has edges and corners everywhere, the hardest case for the quad search.
    std::vector<uint8_t> blocks(static_cast<size_t>(W * H));
    // One spare column and row leave room for a size that isn't a multiple of 8. The row stride is
    // therefore 161, and the lookup below must use the same W / 8 + 1.
    std::vector<uint8_t> cellValues(static_cast<size_t>((W / 8 + 1) * (H / 8 + 1)));
    for (auto& v : cellValues)
        v = (rng() & 1) ? 230 : 20;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            blocks[static_cast<size_t>(y * W + x)] = cellValues[static_cast<size_t>((y / 8) * (W / 8 + 1) + x / 8)];
    EXPECT_TRUE(Detect(ar::MarkerPicture::FromGrey(blocks, W, H)).empty()) << "blocks";

    // Centred at 640, 360 and 260 wide, the marker spans x 510 to 770 and y 230 to 490. The cover
    // below starts at its middle and runs past its right edge.
    const ar::MarkerPose pose{9, 640, 360, 260, 0, 0};
    std::vector<uint8_t> grey(static_cast<size_t>(W * H), 150);
    ar::MarkerPicture::Draw(grey, W, H, pose);
    // Half covered by a hand.
    std::vector<uint8_t> covered = grey;
    for (int y = 230; y < 490; ++y)
        for (int x = 640; x < 780; ++x)
            covered[static_cast<size_t>(y * W + x)] = 90;
    auto coveredIds = Detect(ar::MarkerPicture::FromGrey(covered, W, H));
    EXPECT_TRUE(coveredIds.empty() || coveredIds == std::set<int>{9}) << "half covered";
    // Badly out of focus: a wide box blur across and down, three times over.
    std::vector<uint8_t> blurred = grey, tmp(grey.size());
    // Averages 13 pixels along one axis, chosen by dx and dy. Clamping repeats the edge pixel, so
    // the divisor stays 13 at the borders. The two buffers must differ, or later pixels would
    // average values already blurred.
    auto boxBlur = [](const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int dx, int dy) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int sum = 0;
                for (int k = -6; k <= 6; ++k)
                    sum += in[static_cast<size_t>(std::clamp(y + k * dy, 0, H - 1) * W +
                                                  std::clamp(x + k * dx, 0, W - 1))];
                out[static_cast<size_t>(y * W + x)] = static_cast<uint8_t>(sum / 13);
            }
    };
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(blurred, tmp, 1, 0);
        // The second call writes back into blurred, so each pass starts from the last one's result
        // and the final picture ends up there.
        boxBlur(tmp, blurred, 0, 1);
    }
    auto blurredIds = Detect(ar::MarkerPicture::FromGrey(blurred, W, H));
    EXPECT_TRUE(blurredIds.empty() || blurredIds == std::set<int>{9}) << "blurred";
}

TEST(TagDetection, BadPicturesAreRefusedQuietly) {
    ar::TagDetector detector;
    camera::CameraFrame broken;
    broken.width = 1280;
    broken.height = 720;
    // A full picture would need 921600 pixels, so a detector that trusted width and height would
    // read far past the end.
    broken.pixels.resize(25);  // shorter than its size says
    EXPECT_TRUE(detector.Detect(broken).empty());
    EXPECT_TRUE(detector.Detect(camera::CameraFrame{}).empty());
    const std::vector<uint8_t> tiny(4, 0);
    EXPECT_TRUE(detector.Detect(tiny, 2, 2, 2).empty());
}

// The library keeps a detector's decode table in its family: a detector that is gone must not take the table of
// one still working (the scan screen and a second camera's worker run side by side).
TEST(TagDetection, ADetectorKeepsFindingMarkersWhenAnotherIsDestroyed) {
    const camera::CameraFrame frame = ar::MarkerPicture::Compose(W, H, {{12, 640, 360, 240, 0, 0}});
    // Must be built before the other detector and outlive it. The inner block ends the other's
    // life between the two detections.
    ar::TagDetector kept;
    {
        ar::TagDetector other;
        EXPECT_EQ(Ids(other.Detect(frame)), std::set<int>{12});
    }
    EXPECT_EQ(Ids(kept.Detect(frame)), std::set<int>{12});
}

TEST(TagFamily, CellsFollowTheFamilyLayout) {
    EXPECT_EQ(ar::TagFamily::CodeCount(), 587);
    const int grid = ar::TagFamily::GridSize();
    const auto cells = ar::TagFamily::Cells(0);
    ASSERT_EQ(cells.size(), static_cast<size_t>(grid * grid));
    for (int i = 0; i < grid; ++i) {
        EXPECT_EQ(cells[static_cast<size_t>(i)], 1) << "quiet ring";
        // The modulo keeps the index in the second row, between its two outer cells. With a grid
        // of 10, i = 7 gives cell 18 and i = 8 wraps back to cell 11.
        EXPECT_EQ(cells[static_cast<size_t>(grid + 1 + (i % (grid - 2)))], 0) << "black border";
    }
    EXPECT_NE(ar::TagFamily::Cells(1), cells);
    // Valid ids are 0 to 586, so 587 and -1 are the nearest ones outside at either end.
    EXPECT_THROW(ar::TagFamily::Cells(587), std::invalid_argument);
    EXPECT_THROW(ar::TagFamily::Cells(-1), std::invalid_argument);
}

}  // namespace
