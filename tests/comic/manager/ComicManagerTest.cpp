// The comic manager keeps comics: ids, the list file, saving, loading, deleting, damaged files and thumbnails.
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/KorvelTracking.h"
#include "comic/ComicFile.h"
#include "comic/ComicListFile.h"
#include "comic/ComicSerializer.h"
#include "comic/ComicViewFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/graphics/Texture2D.h"
#include "presentation/ComicCover.h"
#include "presentation/PageTemplateBuilder.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"
#include "support/QueueFile.h"
#include "unlocks/Unlockable.h"

namespace {

// Drives the comic manager through the life of a comic: creating, saving, loading, deleting,
// taking thumbnails and recovering from damaged files. The helpers look into the view tree and
// read or write raw files, so a test can compare three things: the document the manager holds, the
// views built from it and the bytes on disk. Gathering pages and taking thumbnails need frames to
// run, so tests call Frame or FinishSnapshots between an action and its check. Restart swaps the
// manager for a new one but leaves files and preferences alone.
class ComicManagerTest : public ComicViewFixture {
protected:
    // Runs frames until the thumbnail task has finished.
    void FinishSnapshots() {
        // The limit makes a task that never ends a failure and not a hang. The ASSERT ends only
        // this helper, so the test that called it goes on.
        ASSERT_TRUE(host.RunUntil([&] { return !manager->snapshotRunning(); }, 100));
    }
    // Looked up on each call, so it follows whichever comicObject the manager holds at that
    // moment.
    ComicBook* Book() const { return manager->comicObject->GetComponent<ComicBook>(); }
    // The colour of the "backgroundcolor" image of a page.
    engine::Color PageBackground(int page) const {
        return Book()
            ->ShowPage(page)
            ->transform()
            ->Find("backgroundcolor")
            ->gameObject()
            ->GetComponent<ui::Image>()
            ->color();
    }
    int SnapshotCopies() const {
        int n = 0;
        // A destroyed child may still be in the list, so only those alive are counted.
        for (engine::Transform* t : manager->m_SnapshotContainer->children())
            n += t->IsAlive() ? 1 : 0;
        return n;
    }
    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A fresh manager, as at the next start of the app.
    void Restart() {
        // The old manager goes, and a frame passes, before the new one is made, since Instance()
        // must give the new one afterwards.
        engine::Object::DestroyImmediate(manager->gameObject());
        Frame();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
        manager = ComicManager::Instance();
    }
};

TEST_F(ComicManagerTest, FirstStartWritesAnEmptyList) {
    // The test body only looks: the manager that the fixture started must have written the list by
    // now.
    ASSERT_TRUE(std::filesystem::exists(ComicManager::ListPath()));
    EXPECT_TRUE(ComicListFile::Read(ComicManager::ListPath()).entries.empty());
}

TEST_F(ComicManagerTest, NewComicTakesTheNextFreeId) {
    struct Case {
        int highest;  // -1: no counter stored yet
        std::vector<int> listed;
        int id, nextHighest;
    };
    // The id is the larger of the stored counter and the highest listed id plus one, and the
    // counter then becomes that id plus one. Counter 3 with ids 0, 7 and 2 gives 8 and then 9;
    // counter 12 beats 4 + 1; no counter and no entries give 0.
    for (const Case& c : std::vector<Case>{{3, {0, 7, 2}, 8, 9}, {12, {0, 1, 2, 3, 4}, 12, 13}, {-1, {}, 0, 1}}) {
        // The cases share one manager, so entries of the case before must go, or their ids would
        // raise the next one.
        manager->GetList().entries.clear();
        for (int id : c.listed) {
            auto entry = std::make_shared<ComicFileData>();
            entry->id = id;
            manager->GetList().entries.push_back(entry);
        }
        if (c.highest < 0) {
            engine::PlayerPrefs::DeleteKey(ComicManager::HIGHEST_ID);
        } else {
            engine::PlayerPrefs::SetInt(ComicManager::HIGHEST_ID, c.highest);
        }
        auto comic = manager->NewComic();
        EXPECT_EQ(comic->coverData->id, c.id);
        // The default of -1 is not an expected value in the table, so a counter that was never
        // written fails here.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ComicManager::HIGHEST_ID, -1), c.nextHighest);
        EXPECT_EQ(*comic->fileName(), ComicManager::DataFolder().string() + "/comic_" + std::to_string(c.id) + ".data");
        EXPECT_EQ(manager->GetList().entries.back(), comic->coverData) << "listed from its creation";
    }
}

TEST_F(ComicManagerTest, SavedComicLoadsBackIntoTheSameViewsAndDocument) {
    auto comic = manager->CreateBlankComic();
    for (EComicLayouts l : {EComicLayouts::Layout7, EComicLayouts::Layout9, EComicLayouts::Layout2})
        manager->AddPage(l);
    DecorateAllPanels();
    comic->panelList[2]->filter = EFilter::Night;
    comic->colorSet = EColors::ColorSet4;
    comic->cameraRotation = 1.25f;
    const int id = comic->coverData->id;
    // The blank comic brings the cover with one panel, and the three added pages bring 4, 4 and 2,
    // which makes 11 panels on 4 pages.
    ASSERT_EQ(comic->panelList.size(), 1u + 4 + 4 + 2);
    ASSERT_TRUE(manager->SaveComic());
    const std::vector<uint8_t> saved = ComicSerializer::Encode(*comic);
    // Reads the file without the manager, so a mistake in saving cannot be hidden by one in
    // loading.
    EXPECT_EQ(ComicSerializer::Encode(*ComicFile::Read(ComicManager::ComicPath(id))), saved);

    manager->ClearComic();
    EXPECT_EQ(manager->currentComic(), nullptr);
    Frame();
    manager->LoadComic(id);
    ComicData* loaded = manager->currentComic();
    ASSERT_NE(loaded, nullptr);
    // It was set to 1.25 before saving, yet a comic opened through the manager starts without
    // rotation.
    EXPECT_EQ(loaded->cameraRotation, 0);
    EXPECT_EQ(loaded->layoutThumbnails, (std::vector<std::optional<std::vector<uint8_t>>>(4, std::nullopt)));
    // The list entry and the document's cover must be one record, so that a change made through
    // one shows in the other.
    EXPECT_EQ(manager->GetIndex(id), loaded->coverData);
    Frame();

    // Every page under the book, every panel under "PNL_Page" in reading order, showing its own record.
    ComicBook* book = Book();
    book->GetPages();
    ASSERT_EQ(book->comicBookPages.size(), 4u);
    // Runs on across the pages, because the document keeps one flat panel list: page 0 has record
    // 0, page 1 records 1 to 4, page 2 records 5 to 8 and page 3 records 9 and 10.
    size_t r = 0;
    for (size_t p = 0; p < 4; ++p) {
        ComicPage* page = book->comicBookPages[p].get();
        EXPECT_EQ(page->currentLayout, loaded->layouts[p]);
        engine::Transform* panels = page->transform()->Find(ComicPage::PAGE_PANEL_ROOT);
        ASSERT_NE(panels, nullptr);
        for (size_t i = 0; i < page->panelList.size(); ++i, ++r) {
            ComicPanel* panel = page->panelList[i].get();
            EXPECT_EQ(panel->transform()->parent(), panels);
            EXPECT_EQ(panel->gameObject()->name, PageTemplateBuilder::PanelName(static_cast<int>(i)));
            EXPECT_EQ(panel->data, loaded->panelList[r]) << "views share the document's records";
            EXPECT_TRUE(panel->hasPhoto);
            EXPECT_EQ(panel->snapshotImage()->texture()->width(), 1280);
            EXPECT_EQ(panel->panelSound, loaded->panelList[r]->soundEffect);
            // Every panel was decorated in the same way before saving, so the same counts of
            // stickers and bubbles are expected on each.
            EXPECT_EQ(panel->GetComponentsInChildren<StickerElement>().size(), 3u);
            const auto bubbles = panel->GetComponentsInChildren<SpeechElement>();
            ASSERT_EQ(bubbles.size(), 2u);
            for (size_t b = 0; b < 2; ++b) {
                const NarrationData& record = *loaded->panelList[r]->narrationList[b];
                EXPECT_EQ(static_cast<int>(bubbles[b]->type), record.type);
                EXPECT_EQ(bubbles[b]->tailPosition, record.tail);
                EXPECT_EQ(bubbles[b]->text(), *record.text);
                // The comic's subtitle colour is expected on narration boxes; the colour of other
                // bubble types is not checked.
                if (bubbles[b]->type == SpeechElement::Type::Narration) {
                    EXPECT_EQ(bubbles[b]->bubble->color(), loaded->subtitleColor);
                }
            }
        }
    }
    // The loop follows the views, so a record that no view shows would go unnoticed without this
    // count, which must end at 11.
    EXPECT_EQ(r, loaded->panelList.size());
    const ColorSet& colors = (*ContentCatalogues::Shared().colors)[EColors::ColorSet4];
    // Passing true also searches inactive objects, as the cover need not be the page on show.
    auto* cover = manager->comicObject->GetComponentInChildren<ComicCover>(true);
    EXPECT_EQ(cover->coverFrame->color(), colors.mainColor);
    EXPECT_EQ(cover->coverText->text(), *loaded->storyName());
    EXPECT_EQ(PageBackground(1), colors.mainColor);
}

TEST_F(ComicManagerTest, ThumbnailIsA516By738PictureOfThePage) {
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout7);
    DecorateAllPanels();
    Frame();
    manager->comicObject->transform()->SetLocalScale({0.25f, 0.25f, 1});  // as the editor shows it
    manager->SnapShotPage(1);
    // SnapShotPage only starts the task. The picture exists once frames have run, so nothing about
    // it may be checked before FinishSnapshots.
    EXPECT_TRUE(manager->snapshotRunning());
    FinishSnapshots();
    EXPECT_EQ(manager->comicObject->transform()->localScale().x, 0.25f) << "the view shown is not disturbed";
    const auto& png = manager->currentComic()->layoutThumbnails[1];
    ASSERT_TRUE(png.has_value());
    auto* picture = engine::Object::New<graphics::Texture2D>();
    ASSERT_TRUE(picture->LoadImage(*png));
    EXPECT_EQ(picture->width(), ComicManager::THUMBNAIL_WIDTH);
    EXPECT_EQ(picture->height(), ComicManager::THUMBNAIL_HEIGHT);
    Keep("thumbnail-layout7.png", *png);
    // The page fills the picture: its corners show the page colour, its middle the panels' photos.
    const engine::Color32 page = engine::Color32::From(manager->currentComic()->backgroundColor);
    EXPECT_EQ(picture->GetPixel32(4, 4), page);
    EXPECT_NE(picture->GetPixel32(130, 560), page);
    EXPECT_FALSE(manager->currentComic()->coverData->image.has_value()) << "only page 0 is the cover image";
    EXPECT_EQ(SnapshotCopies(), 0) << "the page copy is gone";
    // The list on disk carries the thumbnail task's save.
    EXPECT_EQ(ComicListFile::Read(ComicManager::ListPath()).entries.size(), 1u);

    // Page 0 comes last because it fills the cover image, whose absence had to be checked first.
    manager->SnapShotPage(0);
    FinishSnapshots();
    EXPECT_TRUE(manager->currentComic()->coverData->image.has_value());
}

TEST_F(ComicManagerTest, ANewRequestReplacesTheQueuedPage) {
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout1);
    manager->AddPage(EComicLayouts::Layout1);
    manager->AddPage(EComicLayouts::Layout1);
    // No frame runs between this request and the next, so page 0 is still waiting when page 3
    // takes its place.
    manager->SnapShotPage(0);
    manager->SnapShotPage(3);
    EXPECT_EQ(manager->snapshotQueue(), std::vector<int>{3});
    FinishSnapshots();
    EXPECT_TRUE(manager->currentComic()->layoutThumbnails[3].has_value()) << "the replacing request is served";

    manager->SnapShotPage(9);  // no such page: the task ends quietly
    FinishSnapshots();
    EXPECT_TRUE(manager->snapshotQueue().empty());

    manager->SnapShotPage(1);  // the comic goes away while the picture is being taken
    // One frame lets the task begin, so that the comic disappears under work in progress and not
    // under a request that only waits.
    Frame();
    manager->ClearComic();
    FinishSnapshots();
    EXPECT_TRUE(manager->snapshotQueue().empty());
    Frame();
    EXPECT_EQ(SnapshotCopies(), 0);
}

TEST_F(ComicManagerTest, DeletingOnlyTouchesTheComicsOwnFileInTheDataFolder) {
    // Placed beside the data folder and named after it, so it lies outside the folder without
    // clashing with another run's file.
    const std::filesystem::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside.data");
    WriteBytes(outside, "keep me");
    auto comic = manager->CreateBlankComic();
    const int id = comic->coverData->id;
    ASSERT_TRUE(manager->SaveComic());
    // The record now names a file outside the data folder. Deletion has to go by the id, which
    // still leads to the comic's own file; going by the stored name would remove the wrong one.
    comic->SetFileName(outside.string());
    auto neverSaved = manager->NewComic();
    const int unsavedId = neverSaved->coverData->id;
    ASSERT_EQ(manager->GetList().entries.size(), 2u);

    manager->RemoveComicIndex(id);
    // This comic has no file on disk, but its entry must leave the list all the same.
    manager->RemoveComicIndex(unsavedId);
    EXPECT_FALSE(std::filesystem::exists(ComicManager::ComicPath(id)));
    EXPECT_EQ(ReadBytes(outside), "keep me");
    EXPECT_TRUE(manager->GetList().entries.empty());
    // The file is not inside the data folder, so the test removes it itself.
    std::filesystem::remove(outside);
}

TEST_F(ComicManagerTest, DamagedListIsSetAsideAndRebuiltFromTheComics) {
    for (int k = 0; k < 2; ++k) {
        manager->CreateBlankComic();
        manager->SaveComic();
    }
    // A file with a comic's name but unreadable content: the rebuild has to warn, leave it out of
    // the list and not touch it.
    WriteBytes(ComicManager::ComicPath(9), "not a comic");
    WriteBytes(ComicManager::ListPath(), "broken list");
    // Capturing starts before the restart, because the messages are logged while the new manager
    // reads the list.
    engine::Debug::Capture log;
    Restart();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "comics.dat.bad"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "comic_9.data"));
    EXPECT_EQ(ReadBytes(ComicManager::ListPath().string() + ".bad"), "broken list");
    std::vector<int> ids;
    for (const auto& e : ComicListFile::Read(ComicManager::ListPath()).entries)
        ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(ReadBytes(ComicManager::ComicPath(9)), "not a comic");
}

TEST_F(ComicManagerTest, UnreadableComicFileCountsAsMissingAndStays) {
    auto comic = manager->CreateBlankComic();
    const int id = comic->coverData->id;
    // The comic stays in the list and only its file is spoilt, which sets this case apart from the
    // unlisted id below.
    WriteBytes(ComicManager::ComicPath(id), "garbage");
    engine::Debug::Capture log;
    manager->LoadComic(id);
    // The blank comic was current before the call. A failed load leaves no comic at all, not the
    // earlier one.
    EXPECT_EQ(manager->currentComic(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "comic_" + std::to_string(id) + ".data"));
    EXPECT_EQ(ReadBytes(ComicManager::ComicPath(id)), "garbage");

    manager->LoadComic(12345);  // not listed
    EXPECT_EQ(manager->currentComic(), nullptr);
}

TEST_F(ComicManagerTest, DamagedRecordsAreSkippedAndTheRestLoads) {
    auto comic = manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout2);
    const int id = comic->coverData->id;
    // The cover holds panel 0, so index 1 is the first panel of the second page.
    auto& panel = comic->panelList[1];
    panel->soundEffect = static_cast<EPanelSound>(999);
    panel->filter = static_cast<EFilter>(77);
    // In this list and the next the bad record stands before the good one, so a load that stopped
    // at the first bad record would lose the good one as well.
    panel->stickerList = {std::make_shared<StickerData>(StickerData{0, 0, 1, 1, 0, 9999}),
                          std::make_shared<StickerData>(StickerData{0, 0, 1, 1, 0, 3})};
    panel->narrationList = {std::make_shared<NarrationData>(NarrationData{0, 0, 1, 1, 0, "lost", 2, 5}),
                            std::make_shared<NarrationData>(NarrationData{0, 0, 1, 1, 0, "kept", 1, 1})};
    comic->backgroundMusic = static_cast<EComicMusic>(55);
    // The odd values go into the file as they are. They are dealt with on loading, which is why
    // the log is captured only later.
    manager->SaveComic();
    manager->ClearComic();
    Frame();

    engine::Debug::Capture log;
    manager->LoadComic(id);
    ASSERT_NE(manager->currentComic(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sticker 9999"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "type 5"));
    ComicPanel* view = Book()->ShowPage(1)->panelList[0].get();
    // Unknown sound, filter and music numbers become None and do not fail the load, while an
    // unknown sticker or bubble type drops that one record.
    EXPECT_EQ(view->panelSound, EPanelSound::None);
    EXPECT_EQ(view->filter(), EFilter::None);
    EXPECT_EQ(manager->currentComic()->backgroundMusic, EComicMusic::None);
    ASSERT_EQ(view->GetComponentsInChildren<StickerElement>().size(), 1u);
    EXPECT_EQ(view->GetComponentsInChildren<StickerElement>()[0]->index, 3);
    ASSERT_EQ(view->GetComponentsInChildren<SpeechElement>().size(), 1u);
    EXPECT_EQ(view->GetComponentsInChildren<SpeechElement>()[0]->text(), "kept");
}

TEST_F(ComicManagerTest, NoColorLeavesTheColoursAlone) {
    auto comic = manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout1);
    comic->colorSet = EColors::NoColor;
    const int id = comic->coverData->id;
    manager->SaveComic();
    // Loads over the comic that is still current. A load normally colours the page and the cover
    // from the set, so white on both shows that NoColor skipped that step.
    manager->LoadComic(id);
    ASSERT_NE(manager->currentComic(), nullptr);
    EXPECT_EQ(PageBackground(1), engine::Color::white());
    auto* cover = manager->comicObject->GetComponentInChildren<ComicCover>(true);
    EXPECT_EQ(cover->coverFrame->color(), engine::Color::white());
}

TEST_F(ComicManagerTest, StoryComicGetsItsExtraPagesFromTheCatalogue) {
    Unlockable unit;
    unit.storyIndex = EPremadeStory::WelcomeToQuillmoor;
    auto comic = manager->CreateStoryStarter(unit);
    comic->SetStoryStarter(true);
    // The expected page count is taken from the catalogue, so the test holds when the story gets
    // more pages.
    const size_t storyPages = ContentCatalogues::Shared().storyStarters.at(unit.storyIndex).pages.size();
    ASSERT_EQ(comic->layouts.size(), storyPages);
    ASSERT_EQ(Book()->comicBookPages.size(), 0u) << "pages are gathered on the first frame";
    Frame();
    ASSERT_EQ(Book()->comicBookPages.size(), storyPages);
    for (auto& page : Book()->comicBookPages)
        EXPECT_TRUE(page->locked);
    // The template's panel views carry the story's records, bubbles and stickers included.
    EXPECT_FALSE(comic->panelList[0]->narrationList.empty());
    EXPECT_EQ(Book()->comicBookPages[0]->panelList[0]->data, comic->panelList[0]);

    // The page is added to the document alone and not through the manager, so no view is made for
    // it here. The one found after loading must have been built from the catalogue's layout.
    comic->AddLayout(EComicLayouts::Layout5, (*ContentCatalogues::Shared().layouts)[EComicLayouts::Layout5]);
    const int id = comic->coverData->id;
    manager->SaveComic();
    manager->LoadComic(id);
    Frame();
    ASSERT_EQ(Book()->comicBookPages.size(), storyPages + 1);
    EXPECT_EQ(Book()->comicBookPages.back()->currentLayout, EComicLayouts::Layout5);
    EXPECT_EQ(Book()->comicBookPages.back()->panelList.size(), 3u);
}

TEST_F(ComicManagerTest, RecapNamesTheTitleKindAndCountsFilters) {
    struct Case {
        std::string title, expected;
    };
    // Titles are compared without regard to case, so "take PICTURE" still counts as no title. The
    // event reports the kind of title and not the words themselves.
    for (const Case& c : std::vector<Case>{
             {"Edit Comic", "no_title"}, {"take PICTURE", "no_title"}, {"The Big Race", "custom_title"}}) {
        auto comic = manager->CreateBlankComic();
        manager->AddPage(EComicLayouts::Layout2);
        comic->SetStoryName(c.title);
        comic->panelList[1]->filter = EFilter::Night;
        comic->panelList[2]->filter = EFilter::Night;
        manager->TrackComicRecap();
        // The queue file may still hold the events of earlier cases, so only the last one is
        // looked at.
        const auto events = ReadQueueFile(KorvelTracking::TD().queueFile());
        ASSERT_FALSE(events.empty());
        const auto& last = events.back()["properties"];
        EXPECT_EQ(last["event_name"], "comic_recap");
        EXPECT_EQ(last["story_name"], c.expected) << c.title;
        // Two panels use the same filter: the number counts panels and gives 2, while the list of
        // names has Night only once.
        EXPECT_EQ(last["nb_filters_used"], 2);
        EXPECT_EQ(last["filters_used"], "Night");
        // Layout names follow page order, with the cover that every blank comic starts with in
        // front.
        EXPECT_EQ(last["layouts_used"], "Cover,Layout2");
    }
}

}  // namespace
