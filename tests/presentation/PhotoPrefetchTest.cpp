/*
 * Checks the hand-over of photos decoded ahead of time: records go into Decode as a batch, and
 * Take then gives a picture back by record. One record is dropped and replaced in between, so a
 * result filed under its old address would show up as a wrong hit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics/PngCodec.h"
#include "presentation/PhotoPrefetch.h"

namespace {

std::vector<uint8_t> Photo(int width) {
    std::vector<engine::Color32> px(static_cast<size_t>(width) * 4, engine::Color32(10, 200, 30, 255));
    return graphics::PngCodec::Encode(px.data(), width, 4, false);
}

std::shared_ptr<ComicPanelData> RecordWith(const std::vector<uint8_t>& photo) {
    auto record = std::make_shared<ComicPanelData>();
    record->pixels = photo;
    return record;
}

TEST(PhotoPrefetchTest, APhotoIsServedOnceAndOnlyToTheRecordItWasDecodedFor) {
    // Different widths let the check for 8 below prove whose photo came back.
    const std::vector<uint8_t> wide = Photo(8), narrow = Photo(6);
    auto kept = RecordWith(wide);
    auto gone = RecordWith(narrow);
    PhotoPrefetch::Decode({kept, gone});
    // A record goes and a new one, with a photo of the same size, takes its place in memory.
    gone.reset();
    auto newcomer = RecordWith(narrow);
    graphics::DecodedImage image;
    EXPECT_FALSE(PhotoPrefetch::Take(newcomer, image));

    ASSERT_TRUE(PhotoPrefetch::Take(kept, image));
    EXPECT_EQ(image.width, 8);
    EXPECT_FALSE(PhotoPrefetch::Take(kept, image)) << "served once";
    PhotoPrefetch::Clear();
}

}  // namespace
