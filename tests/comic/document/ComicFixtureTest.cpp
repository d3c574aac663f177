// The three files against hand-written byte streams: each fixture reads back to the expected document, and our
// writer produces the fixture's bytes exactly from that document.
#include <gtest/gtest.h>

#include "comic/ComicSerializer.h"
#include "core/UnlockStateFile.h"
#include "platform/engine/Enum.h"
#include "platform/serialization/FormatError.h"
#include "platform/serialization/NrbfTestBytes.h"

namespace {

// The comic that comic.hex holds, with the list shapes its lists have there.
ComicData FixtureComic() {
    ComicData c;
    c.layouts = {EComicLayouts::Cover, EComicLayouts::Layout2};
    // Assigning a list directly does not touch its shape, so capacity 4 and version 2 are set by
    // hand. With other numbers the encoded bytes would differ from the fixture.
    c.layoutsShape = {4, 2};
    // One page without a thumbnail and one with two bytes, so both the null and the filled form
    // pass through the file.
    c.layoutThumbnails = {std::nullopt, std::vector<uint8_t>{1, 2}};
    c.layoutThumbnailsShape = {4, 2};
    c.backgroundMusic = EComicMusic::None;
    c.colorSet = EColors::ColorSet3;
    c.analyticsStoryId = 200;
    c.rotationData = 1.5707964f;
    c.cameraX = 1280;
    c.cameraY = 720;
    c.cameraRotation = 0.5f;
    c.cameraScale = 1.0f;
    c.coverData->id = 5;
    c.coverData->storyName = "My Comic";
    c.coverData->fileName = "/data/comic_5.data";

    auto a = std::make_shared<ComicPanelData>();
    a->pixels = std::vector<uint8_t>{0x89, 0x50, 0x4E, 0x47};
    a->soundEffect = static_cast<EPanelSound>(4);
    a->filter = static_cast<EFilter>(2);
    // No stickerListShape is set for this panel, so AddSticker has to leave the shape that the
    // fixture holds. The narration list below is filled directly and needs its shape set by hand.
    auto s = a->AddSticker();
    *s = StickerData{1.5f, -2.0f, 0.5f, 0.5f, 90.0f, 7};
    auto b = std::make_shared<ComicPanelData>();
    // Present but empty, next to four bytes in the first panel and no value in the third. The file
    // must keep these three states apart.
    b->pixels = std::vector<uint8_t>{};
    b->removeable = false;
    // The text below is three characters in four UTF-8 bytes, so a length counted in characters
    // would show up as a difference.
    auto n = std::make_shared<NarrationData>();
    *n = NarrationData{0, 0, 1, 1, 0, std::string("H\xC3\xA9!"), 2, 1};
    b->narrationList.push_back(n);
    b->narrationListShape = {4, 1};
    auto empty = std::make_shared<ComicPanelData>();
    c.panelList = {a, b, empty};
    c.panelListShape = {4, 3};
    return c;
}

// Compares field by field, so that a failure names the field and, through the streamed index, the
// panel. Stickers, narrations and the cover are compared by content because the two comics own
// different records. The start time and the two colours are left out: a decoded comic has zeros
// there, while a constructed one has its defaults.
void ExpectSameComic(const ComicData& got, const ComicData& want) {
    // The loop indexes got by the size of want, so the sizes must agree first. A failing ASSERT
    // ends only this function, and the calling test goes on.
    ASSERT_EQ(got.panelList.size(), want.panelList.size());
    for (size_t i = 0; i < want.panelList.size(); ++i) {
        const auto& g = *got.panelList[i];
        const auto& w = *want.panelList[i];
        EXPECT_EQ(g.pixels, w.pixels) << i;
        EXPECT_EQ(g.soundEffect, w.soundEffect) << i;
        EXPECT_EQ(g.filter, w.filter) << i;
        EXPECT_EQ(g.removeable, w.removeable) << i;
        ASSERT_EQ(g.stickerList.size(), w.stickerList.size()) << i;
        for (size_t k = 0; k < w.stickerList.size(); ++k)
            EXPECT_EQ(*g.stickerList[k], *w.stickerList[k]);
        ASSERT_EQ(g.narrationList.size(), w.narrationList.size()) << i;
        for (size_t k = 0; k < w.narrationList.size(); ++k)
            EXPECT_EQ(*g.narrationList[k], *w.narrationList[k]);
        EXPECT_EQ(g.stickerListShape, w.stickerListShape) << i;
        EXPECT_EQ(g.narrationListShape, w.narrationListShape) << i;
    }
    EXPECT_EQ(got.layouts, want.layouts);
    EXPECT_EQ(got.layoutThumbnails, want.layoutThumbnails);
    EXPECT_EQ(got.backgroundMusic, want.backgroundMusic);
    EXPECT_EQ(got.colorSet, want.colorSet);
    EXPECT_EQ(got.analyticsStoryId, want.analyticsStoryId);
    EXPECT_EQ(got.rotationData, want.rotationData);
    EXPECT_EQ(got.cameraX, want.cameraX);
    EXPECT_EQ(got.cameraY, want.cameraY);
    EXPECT_EQ(got.cameraRotation, want.cameraRotation);
    EXPECT_EQ(got.cameraScale, want.cameraScale);
    EXPECT_EQ(*got.coverData, *want.coverData);
    EXPECT_EQ(got.panelListShape, want.panelListShape);
    EXPECT_EQ(got.layoutsShape, want.layoutsShape);
    EXPECT_EQ(got.layoutThumbnailsShape, want.layoutThumbnailsShape);
}

TEST(ComicFixture, ComicFileReadsAndWritesAsWrittenByHand) {
    auto bytes = nrbftest::LoadHex("comic.hex");
    auto comic = ComicSerializer::DecodeComic(bytes);
    ComicData want = FixtureComic();
    ExpectSameComic(*comic, want);
    // What the file does not hold starts at zero.
    EXPECT_EQ(comic->timeStarted, 0.0f);
    EXPECT_EQ(comic->backgroundColor, engine::Color::clear());
    EXPECT_EQ(comic->subtitleColor, engine::Color::clear());
    EXPECT_FALSE(comic->panelList[0]->texture);
    // An empty photo array is no photo.
    EXPECT_TRUE(comic->panelList[0]->HasPhoto());
    EXPECT_FALSE(comic->panelList[1]->HasPhoto());
    EXPECT_FALSE(comic->panelList[2]->HasPhoto());

    // Both documents must give the fixture's bytes. The first line tests the writer alone, the
    // second the full trip, which would also reveal a value that ExpectSameComic does not compare.
    EXPECT_EQ(ComicSerializer::Encode(want), bytes);
    EXPECT_EQ(ComicSerializer::Encode(*comic), bytes);
}

TEST(ComicFixture, ComicListReadsAndWritesAsWrittenByHand) {
    auto bytes = nrbftest::LoadHex("comic_list.hex");
    ComicFileList list = ComicSerializer::DecodeList(bytes);
    ASSERT_EQ(list.entries.size(), 2u);
    // The first entry keeps the defaults for id, image, story starter and draft, while the second
    // sets each of them.
    ComicFileData first;
    first.storyName = "Zo\xC3\xAB";
    first.fileName = "/data/comic_0.data";
    ComicFileData second;
    second.id = 7;
    second.image = std::vector<uint8_t>{0x89, 0x50, 0x4E};
    second.storyName = "";
    second.fileName = "/data/comic_7.data";
    second.storyStarter = true;
    second.storyStarterIndex = EPremadeStory::SpecialDelivery;
    second.isDraft = false;
    EXPECT_EQ(*list.entries[0], first);
    EXPECT_EQ(*list.entries[1], second);
    EXPECT_EQ(list.shape, (serialization::ListShape{4, 2}));

    ComicFileList built;
    built.entries = {std::make_shared<ComicFileData>(first), std::make_shared<ComicFileData>(second)};
    // Filling entries directly does not count as adding, so the shape is given by hand to match
    // the fixture's capacity and version.
    built.shape = {4, 2};
    EXPECT_EQ(ComicSerializer::Encode(built), bytes);
}

TEST(ComicFixture, UnlockStateReadsAndWritesAsWrittenByHand) {
    auto bytes = nrbftest::LoadHex("unlock_state.hex");
    std::vector<SaveData> want = {{EUnlocks::UnlockName0, "UnlockName0", true},
                                  {EUnlocks::NoUnlock, "NoUnlock", false},
                                  {EUnlocks::UnlockNameTest, "UnlockNameTest", true}};
    // SaveData records are held by value, so the vectors compare by content without a helper.
    EXPECT_EQ(UnlockStateFile::Decode(bytes), want);
    EXPECT_EQ(UnlockStateFile::Encode(want), bytes);
}

TEST(ComicFixture, EachFileRefusesTheOthersRoot) {
    auto comic = nrbftest::LoadHex("comic.hex");
    auto list = nrbftest::LoadHex("comic_list.hex");
    auto unlocks = nrbftest::LoadHex("unlock_state.hex");
    // Turns the FormatError of f into text. A decode that succeeds gives "no error", which
    // contains none of the texts searched for below, and an exception of another type escapes and
    // fails the test.
    auto message = [](auto f) {
        try {
            f();
        } catch (const serialization::FormatError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(
        message([&] {
            // The search text breaks off inside the generic type name, which in .NET goes on with
            // assembly details of the element type.
            ComicSerializer::DecodeComic(list);
        }).find("ComicData: expected a ComicData record, found a System.Collections.Generic.List`1[[ComicFileData"),
        std::string::npos);
    // Both roots are lists, so the outer type cannot tell them apart and the element type has to
    // be checked.
    EXPECT_NE(message([&] { ComicSerializer::DecodeList(unlocks); }).find("expected a list of ComicFileData"),
              std::string::npos);
    EXPECT_NE(message([&] {
                  UnlockStateFile::Decode(comic);
              }).find("unlock state: expected a list of SaveData, found a ComicData record"),
              std::string::npos);
}

TEST(ComicFixture, NullRecordInAListSaysWhichEntryAndWhere) {
    auto bytes = nrbftest::LoadHex("comic_list.hex");
    // A reference record in the binary format: type 9, then the object id 5 as four bytes with the
    // low byte first. The search takes the first match, so this sequence must not occur earlier in
    // the fixture.
    const std::vector<uint8_t> second = {0x09, 0x05, 0x00, 0x00, 0x00};
    auto at = std::search(bytes.begin(), bytes.end(), second.begin(), second.end());
    ASSERT_NE(at, bytes.end());
    // Five bytes go and one comes, but the items array starts before this place, so the offset in
    // the message does not move. erase returns the position of the gap, which is the iterator the
    // insert needs.
    at = bytes.erase(at, at + 5);
    bytes.insert(at, 0x0A);  // the second entry becomes a null
    try {
        ComicSerializer::DecodeList(bytes);
        FAIL();
    } catch (const serialization::FormatError& e) {
        // The items array starts at byte 293.
        EXPECT_STREQ(e.what(), "comic list[1]: expected a ComicFileData record, found null (at byte offset 293)");
    }
}

}  // namespace
