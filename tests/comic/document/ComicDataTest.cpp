// The comic document's defaults and list operations, and its trip through a real file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "comic/ComicData.h"
#include "comic/ComicFile.h"
#include "comic/ComicListFile.h"
#include "comic/ComicSerializer.h"
#include "platform/engine/Time.h"
#include "platform/serialization/FormatError.h"

namespace {

// Builds comic documents in memory, checks what the list operations do to pages, panels and
// thumbnails, then sends documents through the serializer and through real files. LayoutOf gives
// the tests a layout with nothing set but its panel count, which is what they vary. The tests on
// disk share a fixture that makes a directory below the build directory and removes it afterwards.
// The failure tests damage either the object graph or the bytes of a file and then check the text
// of the FormatError that comes back.
ComicLayout LayoutOf(int panels) {
    ComicLayout l;
    l.panelCount = panels;
    return l;
}

TEST(ComicData, NewComicDefaults) {
    ComicData c;
    EXPECT_TRUE(c.layouts.empty());
    EXPECT_TRUE(c.panelList.empty());
    EXPECT_TRUE(c.layoutThumbnails.empty());
    EXPECT_EQ(c.backgroundMusic, EComicMusic::None);
    EXPECT_EQ(c.colorSet, EColors::ColorSet0);
    EXPECT_EQ(c.analyticsStoryId, 200);
    EXPECT_EQ(c.timeStarted, -1.0f);
    EXPECT_EQ(c.backgroundColor, engine::Color::white());
    EXPECT_EQ(c.subtitleColor, engine::Color::white());
    // ASSERT, not EXPECT, because the lines below dereference coverData and a null has to end the
    // test here.
    ASSERT_TRUE(c.coverData);
    EXPECT_TRUE(c.coverData->isDraft);
    EXPECT_TRUE(c.draft());
    EXPECT_EQ(c.coverData->id, 0);
    // The three are tested for presence, so the check fails as soon as one of them holds a value.
    EXPECT_FALSE(c.coverData->storyName || c.coverData->fileName || c.coverData->image);
    ComicPanelData p;
    EXPECT_FALSE(p.pixels);
    EXPECT_EQ(p.soundEffect, EPanelSound::None);
    EXPECT_EQ(p.filter, EFilter::None);
    EXPECT_TRUE(p.removeable);
}

TEST(ComicData, AddLayoutAddsAPageWithItsPanels) {
    ComicData c;
    c.AddLayout(EComicLayouts::Cover, LayoutOf(1));
    c.AddLayout(EComicLayouts::Layout4, LayoutOf(4));
    EXPECT_EQ(c.layouts, (std::vector<EComicLayouts>{EComicLayouts::Cover, EComicLayouts::Layout4}));
    ASSERT_EQ(c.layoutThumbnails.size(), 2u);
    // A new page gets a thumbnail slot without a picture, which keeps layouts and layoutThumbnails
    // aligned by page index.
    EXPECT_FALSE(c.layoutThumbnails[1]);
    EXPECT_EQ(c.panelList.size(), 5u);
    // The shape is capacity, then version. Capacity grows 4, 8, 16, so the fifth panel (1 + 4)
    // brings it to 8, and the version has counted the five adds.
    EXPECT_EQ(c.panelListShape, (serialization::ListShape{8, 5}));
    // Taken before the insert, to show that the old panel 1 moves to index 2 and is not
    // overwritten.
    auto first = c.panelList[1];
    auto inserted = c.AddPanelAt(1);
    EXPECT_EQ(c.panelList[1], inserted);
    EXPECT_EQ(c.panelList[2], first);
    EXPECT_THROW(c.AddPanelAt(99), std::out_of_range);
}

TEST(ComicData, ReplaceLayoutLeavesPanelsAndThumbnails) {
    ComicData c;
    c.AddLayout(EComicLayouts::Layout2, LayoutOf(2));
    // Copies shared pointers, so the comparison below asks for the very same panel records, not
    // for equal ones.
    auto panels = c.panelList;
    c.layoutThumbnails[0] = std::vector<uint8_t>{1};
    c.ReplaceLayout(0, EComicLayouts::Layout6);
    EXPECT_EQ(c.layouts[0], EComicLayouts::Layout6);
    EXPECT_EQ(c.panelList, panels);
    EXPECT_EQ(c.layoutThumbnails[0], (std::vector<uint8_t>{1}));
    // There is one page but two panels, so index 1 shows that the bound is the number of pages.
    EXPECT_THROW(c.ReplaceLayout(1, EComicLayouts::Layout1), std::out_of_range);
}

TEST(ComicData, ClearEmptiesPagesAndKeepsComicWideChoices) {
    ComicData c;
    c.AddLayout(EComicLayouts::Layout2, LayoutOf(2));
    c.layoutThumbnails[0] = std::vector<uint8_t>{1, 2, 3};
    // A second owner keeps the record alive after Clear has dropped the list's reference to it.
    auto panel = c.panelList[0];
    panel->pixels = std::vector<uint8_t>{9, 9};
    panel->soundEffect = static_cast<EPanelSound>(5);
    panel->filter = static_cast<EFilter>(3);
    panel->AddSticker();
    panel->narrationList.push_back(std::make_shared<NarrationData>());
    c.backgroundMusic = EComicMusic::Safari;
    c.colorSet = EColors::ColorSet7;
    c.analyticsStoryId = 12;
    c.cameraX = 640;
    auto cover = c.coverData;
    cover->storyName = "Kept";

    c.Clear();
    EXPECT_TRUE(c.panelList.empty() && c.layouts.empty() && c.layoutThumbnails.empty());
    EXPECT_EQ(c.backgroundMusic, EComicMusic::None);
    // Clear stamps the start time from the engine clock. The exact comparison needs that clock to
    // stand still between the two calls.
    EXPECT_EQ(c.timeStarted, engine::Time::time());
    EXPECT_EQ(c.colorSet, EColors::ColorSet7);
    EXPECT_EQ(c.analyticsStoryId, 12);
    EXPECT_EQ(c.cameraX, 640);
    // Compared by pointer: Clear must keep the cover record itself, because the comic list can
    // share it.
    EXPECT_EQ(c.coverData, cover);
    EXPECT_EQ(cover->storyName, "Kept");
    // The panel record itself was cleared too (a view may still hold it); its filter stays.
    EXPECT_FALSE(panel->pixels);
    EXPECT_EQ(panel->soundEffect, EPanelSound::None);
    EXPECT_EQ(panel->filter, static_cast<EFilter>(3));
    EXPECT_TRUE(panel->stickerList.empty() && panel->narrationList.empty());
}

// A wrong value deep in a comic names its path through the lists: page layouts, panels and their stickers.
TEST(ComicData, WrongValueNamesItsPath) {
    ComicData c;
    c.AddLayout(EComicLayouts::Cover, LayoutOf(1));
    c.AddLayout(EComicLayouts::Layout4, LayoutOf(4));
    c.panelList[2]->AddSticker();
    c.panelList[2]->AddSticker();
    // Each case gets a fresh graph, so an edit cannot leak into the next one. The result is the
    // detail text with path and reason, or "no error" if the edited graph is accepted, which then
    // fails the comparison readably.
    auto error = [&](const auto& edit) {
        serialization::Graph g = ComicSerializer::ToGraph(c);
        edit(g);
        try {
            ComicSerializer::ComicFromGraph(g);
        } catch (const serialization::FormatError& e) {
            return e.detail();
        }
        return std::string("no error");
    };
    // Collects class nodes in graph order. The pointers aim into g.nodes, so they must be used
    // before a node is added; the edits below only change values in place. The kind is tested
    // before classInfo is read.
    auto nodesOf = [](serialization::Graph& g, std::string_view className) {
        std::vector<serialization::Node*> found;
        for (auto& n : g.nodes) {
            if (n.kind == serialization::NodeKind::Class && n.classInfo->name == className)
                found.push_back(&n);
        }
        return found;
    };
    EXPECT_EQ(error([&](serialization::Graph& g) {
                  // Only panel 2 has stickers, so the second StickerData node of the graph is its
                  // stickerList[1].
                  serialization::Node* sticker = nodesOf(g, "StickerData").at(1);
                  // The slot is found by member name, which keeps the edit independent of field
                  // order. An Int32 of 1 would convert to a Single without loss, but the decoder
                  // must still refuse it.
                  sticker->values.at(static_cast<size_t>(sticker->classInfo->MemberIndex("scaleX"))) =
                      serialization::Primitive::Int32(1);
              }),
              "ComicData.panelList[2].stickerList[1].scaleX: expected a Single value, found a Int32 value");
    EXPECT_EQ(error([&](serialization::Graph& g) {
                  serialization::Node* panel = nodesOf(g, "ComicPanelData").at(3);
                  panel->values.at(static_cast<size_t>(panel->classInfo->MemberIndex("filter"))) =
                      serialization::Primitive::Int32(1);
              }),
              "ComicData.panelList[3].filter: expected a EFilter record, found a Int32 value");
    EXPECT_EQ(error([&](serialization::Graph& g) {
                  for (auto& n : g.nodes) {
                      // An array cannot be looked up by class name here, so the layouts array is
                      // known by its second element, a reference to an EComicLayouts record. The
                      // size and the variant are tested first because values[1] and std::get
                      // depend on them.
                      if (n.kind == serialization::NodeKind::Array && n.values.size() > 1 &&
                          std::holds_alternative<serialization::Ref>(n.values[1]) &&
                          g.nodes[std::get<serialization::Ref>(n.values[1]).node].classInfo->name == "EComicLayouts")
                          n.values[1] = serialization::Null{};
                  }
              }),
              "ComicData.layouts[1]: expected a EComicLayouts record, found null");
}

class ComicFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process reuse the name, which works because TearDown removes the tree after each of
        // them.
        dir = std::filesystem::path(QCM_BINARY_DIR) / ("comic_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ComicFiles, ComicSurvivesAFileWithStaleBytesAfterIt) {
    ComicData c;
    c.AddLayout(EComicLayouts::Cover, LayoutOf(1));
    for (int page = 0; page < 2; ++page)
        c.AddLayout(EComicLayouts::Layout4, LayoutOf(4));  // 9 panels: past 8
    // 300000 is 0x493E0, so the length needs three bytes. The factor 131 is odd, so the pattern
    // below runs through all 256 byte values before it repeats.
    std::vector<uint8_t> photo(300000);
    for (size_t i = 0; i < photo.size(); ++i)
        photo[i] = static_cast<uint8_t>(i * 131);
    c.panelList[3]->pixels = photo;
    c.panelList[3]->AddSticker()->sticker = 12;
    c.SetStoryName(std::string("Die Räuber 🐉"));
    c.coverData->image = std::vector<uint8_t>(1000, 7);
    auto path = dir / "comic_3.data";
    ASSERT_TRUE(ComicFile::Write(path, c));
    {
        // An older, longer version of the file would leave its tail behind if written in place.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << std::string(5000, '\x0B');
    }
    // Reading has to stop at the end of the document and ignore the 5000 bytes appended above.
    auto back = ComicFile::Read(path);
    ASSERT_EQ(back->panelList.size(), 9u);
    // The ninth panel takes the capacity from 8 to 16. It is read from the file, as 9 entries
    // alone do not tell it.
    EXPECT_EQ(back->panelListShape.capacity, 16);
    EXPECT_EQ(back->panelList[3]->pixels, photo);
    EXPECT_EQ(back->panelList[3]->stickerList.at(0)->sticker, 12);
    EXPECT_EQ(back->storyName(), "Die Räuber 🐉");
    EXPECT_EQ(back->coverData->image, c.coverData->image);
    // Comparing the whole encodings also covers the written fields that have no check of their own
    // above.
    EXPECT_EQ(ComicSerializer::Encode(*back), ComicSerializer::Encode(c));
}

TEST_F(ComicFiles, UnreadableComicSaysWhichFileAndWhere) {
    auto path = dir / "comic_9.data";
    ASSERT_TRUE(ComicFile::Write(path, ComicData{}));
    // The file still opens, but its content breaks off after 40 bytes, so the failure comes from
    // decoding and has an offset to report.
    std::filesystem::resize_file(path, 40);
    try {
        ComicFile::Read(path);
        FAIL();
    } catch (const serialization::FormatError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find(path.string()), std::string::npos) << m;
        EXPECT_NE(m.find("byte offset"), std::string::npos) << m;
    }
}

TEST_F(ComicFiles, ComicListFileRoundTrip) {
    ComicFileList list;
    for (int i = 0; i < 5; ++i) {
        auto e = std::make_shared<ComicFileData>();
        e->id = i;
        e->fileName = (dir / ("comic_" + std::to_string(i) + ".data")).string();
        // OnAdd takes the size before the push, since the capacity grows when a full list gets one
        // more entry. Called after push_back, it would see a count one too high.
        list.shape.OnAdd(list.entries.size());
        list.entries.push_back(e);
    }
    auto path = dir / "comics.dat";
    ASSERT_TRUE(ComicListFile::Write(path, list));
    ComicFileList back = ComicListFile::Read(path);
    ASSERT_EQ(back.entries.size(), 5u);
    EXPECT_EQ(back.shape, (serialization::ListShape{8, 5}));
    // Compares the records behind the pointers, because Read builds new ones.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*back.entries[static_cast<size_t>(i)], *list.entries[static_cast<size_t>(i)]);
    // An empty list: an empty items array.
    ASSERT_TRUE(ComicListFile::Write(path, ComicFileList{}));
    EXPECT_TRUE(ComicListFile::Read(path).entries.empty());
}

TEST_F(ComicFiles, SharedRecordsStayShared) {
    ComicData c;
    auto panel = c.AddPanel();
    c.panelList.push_back(panel);  // the same record twice
    auto back = ComicSerializer::DecodeComic(ComicSerializer::Encode(c));
    ASSERT_EQ(back->panelList.size(), 2u);
    // Pointer equality is the point: two equal copies would fail. The stream has to hold the
    // record once and refer to it twice.
    EXPECT_EQ(back->panelList[0], back->panelList[1]);
}

}  // namespace
