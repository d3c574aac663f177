// The comic manager keeps comics: ids, the list file, saving, loading, deleting, damaged files and thumbnails.
#include <gtest/gtest.h>

#include <libdeflate.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <fstream>

#include "analytics/KorvelTracking.h"
#include "comic/ComicFile.h"
#include "comic/ComicLimits.h"
#include "comic/ComicListFile.h"
#include "comic/ComicSerializer.h"
#include "comic/ComicTrash.h"
#include "comic/ComicViewFixture.h"
#include "menus/MenuComics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/graphics/Texture2D.h"
#include "platform/localization/LocalizationManager.h"
#include "presentation/ComicCover.h"
#include "presentation/PageTemplateBuilder.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"
#include "support/QueueFile.h"
#include "unlocks/Unlockable.h"

namespace {

// While alive, a file cannot grow past `bytes`: a write beyond fails (EFBIG) as it does on a full disk.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is set, because SIGXFSZ ends the process by default;
    // once it is ignored, write fails with EFBIG. Only the soft limit is lowered: the hard one
    // stays, so the destructor may raise the soft one again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order, so at no moment is the limit in force while the signal can end the
    // test process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mOld);
        signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld{};
    sighandler_t mOldHandler = SIG_DFL;
};

// A PNG of side x side black RGB pixels, compressed as far as zlib goes (8192 x 8192 take about 200 KB).
std::vector<uint8_t> BlackPng(uint32_t side) {
    // Each PNG row is one filter byte followed by three bytes a pixel. For a side of 2048 that is
    // (6144 + 1) x 2048 = 12,584,960 bytes.
    const size_t raw = (size_t(side) * 3 + 1) * side;
    // Zeroed memory is already the finished picture data: 0 is the filter byte for "no filter" and
    // also a black sample.
    std::unique_ptr<uint8_t, decltype(&std::free)> zeros(static_cast<uint8_t*>(std::calloc(raw, 1)), &std::free);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
    // Zeros shrink far below 1/256 of their size, so this is room enough: 50,184 bytes for a side
    // of 2048. libdeflate returns 0 when the output does not fit, which would leave the IDAT chunk
    // empty.
    std::vector<uint8_t> data(raw / 256 + 1024);
    data.resize(libdeflate_zlib_compress(compressor, zeros.get(), raw, data.data(), data.size()));
    libdeflate_free_compressor(compressor);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG numbers have the high byte first: 2048 goes out as 00 00 08 00.
    auto put32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(uint8_t(v >> shift));
    };
    // The length counts the data alone, but the checksum also covers the four letters of the type.
    // That is why start is taken after the length and 4 is added to the size.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& bytes) {
        put32(static_cast<uint32_t>(bytes.size()));
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), bytes.begin(), bytes.end());
        put32(libdeflate_crc32(0, png.data() + start, bytes.size() + 4));
    };
    const auto s = [&](int shift) { return uint8_t(side >> shift); };
    // Width and height are the same four bytes twice. Then come 8 bits a sample, colour type 2
    // (RGB), and zeros for the standard compression and filtering without interlacing.
    chunk("IHDR", {s(24), s(16), s(8), s(0), s(24), s(16), s(8), s(0), 8, 2, 0, 0, 0});
    chunk("IDAT", data);
    chunk("IEND", {});
    return png;
}

// The peak memory of this process (kilobytes) since the last ResetPeakMemory, as the kernel counts it.
long PeakMemory() {
    // The line reads like "VmHWM:  123456 kB". Cutting six characters removes the label, and stol
    // skips the blanks and stops before the unit. The result is -1 where the kernel offers no such
    // line.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}
void ResetPeakMemory() {
    // On Linux, writing 5 here sets the peak back to the memory in use now. Without it, an earlier
    // and larger peak in the same process would hide what the measured step adds.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Drives a real manager on a data folder that the base fixture provides. Tests change the comic
// through the manager, let frames run where work is spread over them, and then read the files back
// with ComicFile and ComicListFile, so that memory and disk are checked separately. Restart stands
// for closing and opening the app and is how the repairs done at start are reached.
class ComicManagerTest : public ComicViewFixture {
protected:
    // Runs frames until the thumbnail task has finished.
    void FinishSnapshots() {
        // ASSERT_TRUE leaves only this helper. The test is marked as failed, but its body goes on
        // after the call.
        ASSERT_TRUE(host.RunUntil([&] { return !manager->snapshotRunning(); }, 100));
    }
    // Looked up on each call, because loading or clearing a comic replaces comicObject; a pointer
    // kept across that would be stale. A comic must be open.
    ComicBook* Book() const { return manager->comicObject->GetComponent<ComicBook>(); }
    // The colour of the "backgroundcolor" image of a page.
    engine::Color PageBackground(int page) const {
        // Reading the colour goes through ShowPage, so this also has the book show that page.
        return Book()
            ->ShowPage(page)
            ->transform()
            ->Find("backgroundcolor")
            ->gameObject()
            ->GetComponent<ui::Image>()
            ->color();
    }
    // A copy that is already destroyed but still among the children does not count.
    int SnapshotCopies() const {
        int n = 0;
        for (engine::Transform* t : manager->m_SnapshotContainer->children())
            n += t->IsAlive() ? 1 : 0;
        return n;
    }
    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, just like an empty file. Tests that care about the
    // difference ask the file system as well.
    static std::string ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes a comic made by another program into the data folder and lists it; returns its id.
    int Plant(ComicData& comic, int id = 40) {
        // The id is set before writing, so the file's name and its contents agree. The entry is
        // added to the list in memory only, and it is the very object that the comic holds as its
        // cover data.
        comic.coverData->id = id;
        EXPECT_TRUE(ComicFile::Write(ComicManager::ComicPath(id), comic));
        manager->GetList().entries.push_back(comic.coverData);
        return id;
    }
    // A panel record told apart by the sticker on it.
    static std::shared_ptr<ComicPanelData> Tagged(int tag) {
        // The sound stays within 1 to 3 whatever the tag, for example 1 + 4 % 3 = 2, so
        // neighbouring records also differ in a second field.
        auto record = std::make_shared<ComicPanelData>();
        record->AddSticker()->sticker = tag;
        record->soundEffect = static_cast<EPanelSound>(1 + tag % 3);
        return record;
    }
};

// The fixture has already started the manager on an empty folder, so the list has to be there
// before the test does anything.
TEST_F(ComicManagerTest, FirstStartWritesAnEmptyList) {
    ASSERT_TRUE(std::filesystem::exists(ComicManager::ListPath()));
    EXPECT_TRUE(ComicListFile::Read(ComicManager::ListPath()).entries.empty());
}

// Normally the id is the larger of the stored counter and the highest listed id plus one, and the
// counter then moves one past it. With counter 3 and ids 0, 7 and 2 listed, the comic gets 8 and
// the counter becomes 9; with counter 12 and ids up to 4, it gets 12.
TEST_F(ComicManagerTest, NewComicTakesTheNextFreeId) {
    struct Case {
        int highest;  // -1: no counter stored yet
        std::vector<int> listed;
        int id, nextHighest;
    };
    // At the top of the id range there is no next id: the lowest free one is taken, and the counter never wraps.
    for (const Case& c : std::vector<Case>{{3, {0, 7, 2}, 8, 9},
                                           {12, {0, 1, 2, 3, 4}, 12, 13},
                                           {-1, {}, 0, 1},
                                           {INT_MAX, {}, INT_MAX, INT_MAX},
                                           {INT_MAX, {0, 1, INT_MAX}, 2, 3},
                                           {5, {1, INT_MAX}, 0, 1}}) {
        // The list is refilled for each case, because NewComic adds its own entry and would
        // influence the next one.
        manager->GetList().entries.clear();
        for (int id : c.listed) {
            auto entry = std::make_shared<ComicFileData>();
            entry->id = id;
            manager->GetList().entries.push_back(entry);
        }
        // A deleted key is not the same as a stored 0: this is the state of a first start, and the
        // first comic then gets id 0.
        if (c.highest < 0) {
            engine::PlayerPrefs::DeleteKey(ComicManager::HIGHEST_ID);
        } else {
            engine::PlayerPrefs::SetInt(ComicManager::HIGHEST_ID, c.highest);
        }
        auto comic = manager->NewComic();
        EXPECT_EQ(comic->coverData->id, c.id);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ComicManager::HIGHEST_ID, -1), c.nextHighest);
        EXPECT_EQ(*comic->fileName(), ComicManager::DataFolder().string() + "/comic_" + std::to_string(c.id) + ".data");
        EXPECT_EQ(manager->GetList().entries.back(), comic->coverData) << "listed from its creation";
    }
}

// The title of a blank comic comes from the current language. Both text views of the cover receive
// it, whichever of them suits the script.
TEST_F(ComicManagerTest, ABlankComicShowsItsTitleOnTheCoverInEveryLanguage) {
    using localization::LocalizationManager;
    LocalizationManager::LoadFolder(std::filesystem::path(QCM_CONTENT_DIR) / "localization");
    for (const char* language : {"en", "fr", "ko"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(language));
        auto comic = manager->CreateBlankComic();
        const std::string title = LocalizationManager::GetTranslation("UI/SCREEN/EditComic/Title");
        ASSERT_EQ(comic->storyName(), title);
        auto* cover = manager->comicObject->GetComponentInChildren<ComicCover>(true);
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->coverText->text(), title);
        EXPECT_EQ(cover->coverAsianText->text(), title);
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    LocalizationManager::SetCurrentLanguage("en");
}

// Follows a comic from the editor to the file and back. First the encoded bytes are compared, then
// the views that LoadComic builds are checked against the loaded document, panel by panel.
TEST_F(ComicManagerTest, SavedComicLoadsBackIntoTheSameViewsAndDocument) {
    auto comic = manager->CreateBlankComic();
    for (EComicLayouts l : {EComicLayouts::Layout7, EComicLayouts::Layout9, EComicLayouts::Layout2})
        manager->AddPage(l);
    DecorateAllPanels();
    comic->panelList[2]->filter = EFilter::Night;
    comic->colorSet = EColors::ColorSet4;
    comic->cameraRotation = 1.25f;
    const int id = comic->coverData->id;
    // One cover panel, then four, four and two for the three layouts: 11 records in one flat list
    // that all pages share.
    ASSERT_EQ(comic->panelList.size(), 1u + 4 + 4 + 2);
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    // Comparing encodings covers all the fields the serializer writes, without naming them one by
    // one.
    const std::vector<uint8_t> saved = ComicSerializer::Encode(*comic);
    EXPECT_EQ(ComicSerializer::Encode(*ComicFile::Read(ComicManager::ComicPath(id))), saved);

    manager->ClearComic();
    EXPECT_EQ(manager->currentComic(), nullptr);
    Frame();
    manager->LoadComic(id);
    ComicData* loaded = manager->currentComic();
    ASSERT_NE(loaded, nullptr);
    // The rotation was 1.25 when the comic was saved. A comic that is opened starts at 0 all the
    // same.
    EXPECT_EQ(loaded->cameraRotation, 0);
    // No thumbnail was taken, but there is still one empty place for each of the four pages, so a
    // page number can serve as an index.
    EXPECT_EQ(loaded->layoutThumbnails, (std::vector<std::optional<std::vector<uint8_t>>>(4, std::nullopt)));
    // The pointers are compared, not the contents: the list entry and the document's cover data
    // are one object, so a change to one shows in the other.
    EXPECT_EQ(manager->GetIndex(id), loaded->coverData);
    Frame();

    // Every page under the book, every panel under "PNL_Page" in reading order, showing its own record.
    ComicBook* book = Book();
    book->GetPages();
    ASSERT_EQ(book->comicBookPages.size(), 4u);
    // Runs on across the pages, since the records are one flat list: page 0 shows record 0, page 1
    // records 1 to 4, page 2 records 5 to 8 and page 3 records 9 and 10.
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
            EXPECT_EQ(panel->GetComponentsInChildren<StickerElement>().size(), 3u);
            const auto bubbles = panel->GetComponentsInChildren<SpeechElement>();
            ASSERT_EQ(bubbles.size(), 2u);
            for (size_t b = 0; b < 2; ++b) {
                const NarrationData& record = *loaded->panelList[r]->narrationList[b];
                EXPECT_EQ(static_cast<int>(bubbles[b]->type), record.type);
                EXPECT_EQ(bubbles[b]->tailPosition, record.tail);
                EXPECT_EQ(bubbles[b]->text(), *record.text);
                // The subtitle colour is checked on narration boxes only; the other types of
                // bubble do not take part in it here.
                if (bubbles[b]->type == SpeechElement::Type::Narration) {
                    EXPECT_EQ(bubbles[b]->bubble->color(), loaded->subtitleColor);
                }
            }
        }
    }
    // Without this, a page that lost some of its panels would pass, because the loops only visit
    // the panels they find.
    EXPECT_EQ(r, loaded->panelList.size());
    const ColorSet& colors = (*ContentCatalogues::Shared().colors)[EColors::ColorSet4];
    auto* cover = manager->comicObject->GetComponentInChildren<ComicCover>(true);
    EXPECT_EQ(cover->coverFrame->color(), colors.mainColor);
    EXPECT_EQ(cover->coverText->text(), *loaded->storyName());
    EXPECT_EQ(PageBackground(1), colors.mainColor);
}

// Follows a thumbnail from the request to the PNG, and the cover picture on to the list file. The
// picture is made from a copy of the page, so the view being edited must come through unchanged.
TEST_F(ComicManagerTest, ThumbnailIsA516By738PictureOfThePage) {
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout7);
    DecorateAllPanels();
    Frame();
    manager->comicObject->transform()->SetLocalScale({0.25f, 0.25f, 1});  // as the editor shows it
    manager->SnapShotPage(1);
    // The call only starts the task. The picture exists once later frames have run, so nothing may
    // be read from layoutThumbnails before that.
    EXPECT_TRUE(manager->snapshotRunning());
    FinishSnapshots();
    EXPECT_EQ(manager->comicObject->transform()->localScale().x, 0.25f) << "the view shown is not disturbed";
    const auto& png = manager->currentComic()->layoutThumbnails[1];
    ASSERT_TRUE(png.has_value());
    auto* picture = engine::Object::New<graphics::Texture2D>();
    // Decoding the stored bytes shows that they are a complete PNG, and the size is measured on
    // the picture itself.
    ASSERT_TRUE(picture->LoadImage(*png));
    EXPECT_EQ(picture->width(), ComicManager::THUMBNAIL_WIDTH);
    EXPECT_EQ(picture->height(), ComicManager::THUMBNAIL_HEIGHT);
    Keep("thumbnail-layout7.png", *png);
    // The page fills the picture: its corners show the page colour, its middle the panels' photos.
    const engine::Color32 page = engine::Color32::From(manager->currentComic()->backgroundColor);
    // A point close to the corner has the page colour, while one among the panels does not.
    // Together they catch a picture that is empty, shifted or too small.
    EXPECT_EQ(picture->GetPixel32(4, 4), page);
    EXPECT_NE(picture->GetPixel32(130, 560), page);
    EXPECT_FALSE(manager->currentComic()->coverData->image.has_value()) << "only page 0 is the cover image";
    EXPECT_EQ(SnapshotCopies(), 0) << "the page copy is gone";
    // The cover reaches the list file with the comic's save, after the comic file: not before.
    manager->SnapShotPage(0);
    FinishSnapshots();
    ASSERT_TRUE(manager->currentComic()->coverData->image.has_value());
    EXPECT_FALSE(ComicListFile::Read(ComicManager::ListPath()).entries.at(0)->image.has_value());
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    // Copied here, because the next step overwrites the picture in memory and the saved one is
    // needed for comparison.
    const auto saved = manager->currentComic()->coverData->image;
    EXPECT_EQ(ComicListFile::Read(ComicManager::ListPath()).entries.at(0)->image, saved);
    // A cover taken of edits that are then let go unsaved leaves the list.
    manager->currentComic()->coverData->image = std::vector<uint8_t>{1, 2, 3};
    // ClearComic drops the edits. The entry is shared with the list, so the saved picture has to
    // be put back into it, or the list would show a cover that no file holds.
    manager->ClearComic();
    EXPECT_EQ(manager->GetList().entries.at(0)->image, saved);
}

// At most one request waits: asking for page 3 while page 0 is queued leaves just 3. A request
// that can no longer be served must still let the task end, or snapshotRunning would stay true.
TEST_F(ComicManagerTest, ANewRequestReplacesTheQueuedPage) {
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout1);
    manager->AddPage(EComicLayouts::Layout1);
    manager->AddPage(EComicLayouts::Layout1);
    manager->SnapShotPage(0);
    manager->SnapShotPage(3);
    EXPECT_EQ(manager->snapshotQueue(), std::vector<int>{3});
    FinishSnapshots();
    EXPECT_TRUE(manager->currentComic()->layoutThumbnails[3].has_value()) << "the replacing request is served";

    manager->SnapShotPage(9);  // no such page: the task ends quietly
    FinishSnapshots();
    EXPECT_TRUE(manager->snapshotQueue().empty());

    manager->SnapShotPage(1);  // the comic goes away while the picture is being taken
    // One frame lets the task begin, so the comic is cleared in the middle of the work and not
    // before it.
    Frame();
    manager->ClearComic();
    FinishSnapshots();
    EXPECT_TRUE(manager->snapshotQueue().empty());
    // One more frame passes before counting, so that the copy of the page has had time to go.
    Frame();
    EXPECT_EQ(SnapshotCopies(), 0);
}

TEST_F(ComicManagerTest, DeletingOnlyTouchesTheComicsOwnFileInTheDataFolder) {
    // A sibling of the data folder, named after it, so fixtures with different folders do not meet
    // here.
    const std::filesystem::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside.data");
    WriteBytes(outside, "keep me");
    auto comic = manager->CreateBlankComic();
    const int id = comic->coverData->id;
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    // Set after the save: the comic's real file is in the data folder while its stored name points
    // outside. Deletion has to go by the id and leave the named file alone.
    comic->SetFileName(outside.string());
    // This comic is listed but has no file. Removing it must work too and clear its entry.
    auto neverSaved = manager->NewComic();
    const int unsavedId = neverSaved->coverData->id;
    ASSERT_EQ(manager->GetList().entries.size(), 2u);

    manager->RemoveComicIndex(id);
    manager->RemoveComicIndex(unsavedId);
    EXPECT_FALSE(std::filesystem::exists(ComicManager::ComicPath(id)));
    EXPECT_EQ(ReadBytes(outside), "keep me");
    EXPECT_TRUE(manager->GetList().entries.empty());
    std::filesystem::remove(outside);
}

// At start, an unreadable list is renamed and a new one is built from the comic files in the
// folder. Files that cannot be read as comics are renamed in the same way, so nothing is thrown
// away.
TEST_F(ComicManagerTest, DamagedListIsSetAsideAndRebuiltFromTheComics) {
    for (int k = 0; k < 2; ++k) {
        manager->CreateBlankComic();
        manager->SaveComic();
    }
    WriteBytes(ComicManager::ComicPath(9), "not a comic");
    // Written after the saves, which would otherwise replace it with a good list.
    WriteBytes(ComicManager::ListPath(), "broken list");
    engine::Debug::Capture log;
    Restart();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "comics.dat.bad"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "comic_9.data"));
    EXPECT_EQ(ReadBytes(ComicManager::ListPath().string() + ".bad"), "broken list");
    std::vector<int> ids;
    // The ids are read from the file, so the rebuilt list must have been written and not just held
    // in memory.
    for (const auto& e : ComicListFile::Read(ComicManager::ListPath()).entries)
        ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    EXPECT_FALSE(std::filesystem::exists(ComicManager::ComicPath(9)));
    EXPECT_EQ(ReadBytes(ComicManager::ComicPath(9).string() + ".bad"), "not a comic") << "set aside, as the list is";
}

// A file set aside takes the first of .bad, .bad.1, .bad.2 and so on that is free, and a link
// counts as taken. The first restart therefore moves comic 9 to .bad.2, since .bad is a kept copy
// and .bad.1 a link. The second moves the list to .bad.2 and the new damaged comic 9 to .bad.3.
TEST_F(ComicManagerTest, SettingAsideNeverReplacesKeptCopiesNorWritesThroughLinks) {
    const std::filesystem::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    WriteBytes(outside, "outside");
    auto plantLink = [&](const std::filesystem::path& at) { std::filesystem::create_symlink(outside, at); };
    const std::string list = ComicManager::ListPath().string(), damaged = ComicManager::ComicPath(9).string();
    // Copies kept by earlier starts, and links planted under the names the next copies would take.
    WriteBytes(list + ".bad", "earlier list");
    plantLink(list + ".bad.1");
    WriteBytes(damaged + ".bad", "earlier comic");
    plantLink(damaged + ".bad.1");
    // A readable comic behind a link under a comic's name is neither listed nor moved.
    manager->CreateBlankComic();
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    // The only readable comic leaves the folder and is reachable just through the link at id 4. An
    // empty list after the restart therefore means that the link was not followed.
    std::filesystem::rename(ComicManager::ComicPath(0), outside.string() + "-comic");
    std::filesystem::create_symlink(outside.string() + "-comic", ComicManager::ComicPath(4));
    WriteBytes(damaged, "not a comic");

    // A plain start without a list leaves the earlier copies alone.
    std::filesystem::remove(ComicManager::ListPath());
    Restart();
    EXPECT_EQ(ReadBytes(list + ".bad"), "earlier list");
    EXPECT_TRUE(manager->GetList().entries.empty());
    // A damaged list goes to the first free name, and so does the damaged comic.
    WriteBytes(list, "broken list");
    // The first restart renamed the damaged comic, so it has to be written again for the second.
    WriteBytes(damaged, "not a comic");
    Restart();
    EXPECT_EQ(ReadBytes(list + ".bad.2"), "broken list");
    EXPECT_EQ(ReadBytes(damaged + ".bad.3"), "not a comic");
    for (const std::string& kept : {list + ".bad", damaged + ".bad"})
        EXPECT_FALSE(std::filesystem::is_symlink(kept)) << kept;
    EXPECT_EQ(ReadBytes(list + ".bad"), "earlier list");
    EXPECT_EQ(ReadBytes(damaged + ".bad"), "earlier comic");
    EXPECT_EQ(ReadBytes(damaged + ".bad.2"), "not a comic") << "the first start's copy";
    for (const std::string& link : {list + ".bad.1", damaged + ".bad.1", ComicManager::ComicPath(4).string()})
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    // Both links lead to this file, so its unchanged content shows that no copy was written
    // through them.
    EXPECT_EQ(ReadBytes(outside), "outside");
    EXPECT_TRUE(manager->GetList().entries.empty());
    std::filesystem::remove(outside);
    std::filesystem::remove(outside.string() + "-comic");
}

// The list file can fall behind the folder. At start, readable comics without an entry are added
// again, so they are not lost from view.
TEST_F(ComicManagerTest, AComicFileTheListDoesNotNameIsListedAgainAtStart) {
    for (int k = 0; k < 3; ++k) {
        manager->CreateBlankComic();
        ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    }
    // Another program wrote the list meanwhile, with the first comic only.
    ComicFileList older;
    older.entries.push_back(ComicListFile::Read(ComicManager::ListPath()).entries.front());
    // The list is replaced on disk behind the manager's back. Its own list in memory still has
    // three entries, and only the restart reads this one.
    ASSERT_TRUE(ComicListFile::Write(ComicManager::ListPath(), older));
    engine::Debug::Capture log;
    Restart();
    EXPECT_TRUE(log.Contains("comic_2.data is not in the comic list"));
    std::vector<int> ids;
    for (const auto& e : ComicListFile::Read(ComicManager::ListPath()).entries)
        ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
}

// The ids of files in the folder count as taken even when neither the list nor the counter knows
// them. The list names comic 0 and the counter is gone, which alone would give 1; the damaged file
// holds 1 and the link holds 2, so the new comic gets 3. Saving under 1 or 2 would destroy a file
// that may still be recovered.
TEST_F(ComicManagerTest, ANewComicNeverTakesTheIdOfAFileInTheFolder) {
    manager->CreateBlankComic();
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    // A damaged comic and a link the list does not name (the list was rebuilt, the counter reset).
    const std::string damaged = "\x07\xff random bytes \x01";
    WriteBytes(ComicManager::ComicPath(1), damaged);
    const std::filesystem::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    WriteBytes(outside, "outside");
    std::filesystem::create_symlink(outside, ComicManager::ComicPath(2));
    engine::PlayerPrefs::DeleteKey(ComicManager::HIGHEST_ID);

    auto comic = manager->CreateBlankComic();
    DecorateAllPanels();
    EXPECT_EQ(comic->coverData->id, 3);
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    EXPECT_EQ(ReadBytes(ComicManager::ComicPath(1)), damaged);
    EXPECT_TRUE(std::filesystem::is_symlink(ComicManager::ComicPath(2)));
    EXPECT_EQ(ReadBytes(outside), "outside");
    std::filesystem::remove(outside);
}

// Follows a comic into the bin and out again. Deleting moves it with its title, cover and time of
// deletion, and restoring lists it once more under a new id with the same pages.
TEST_F(ComicManagerTest, ADeletedComicWaitsInTheBinAndComesBackUnderAFreshIdAsItWas) {
    // A fixed time makes the recorded moment of deletion exact enough to compare.
    engine::DeviceClock::SetFixed(1'700'000'000);
    auto comic = manager->CreateBlankComic();
    for (EComicLayouts l : {EComicLayouts::Layout7, EComicLayouts::Layout2})
        manager->AddPage(l);
    DecorateAllPanels();
    comic->backgroundMusic = EComicMusic::Safari;
    comic->SetStoryName(std::string("The Big Race"));
    comic->coverData->image = Photo(3, 52, 74);
    const int id = comic->coverData->id;
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    // Taken from the saved file and used again for the restored one. The comparison has to be
    // about pages and records, since the id differs by then.
    const std::vector<uint8_t> pages = PagesAndRecords(*ComicFile::Read(ComicManager::ComicPath(id)));
    manager->ClearComic();

    ASSERT_TRUE(manager->RemoveComicIndex(id));
    // The removal changes the list in memory, so the list is saved before its file is looked at.
    ASSERT_TRUE(manager->SaveList());
    EXPECT_FALSE(manager->GetIndex(id));
    EXPECT_TRUE(ComicListFile::Read(ComicManager::ListPath()).entries.empty()) << "the list no longer holds it";
    EXPECT_FALSE(std::filesystem::exists(ComicManager::ComicPath(id)));
    const std::vector<ComicTrash::Entry> bin = manager->DeletedComics();
    ASSERT_EQ(bin.size(), 1u);
    EXPECT_EQ(bin[0].id, id);
    EXPECT_EQ(bin[0].cover->storyName, "The Big Race");
    EXPECT_TRUE(bin[0].cover->image) << "its cover picture goes along";
    EXPECT_EQ(bin[0].deletedAt, 1'700'000'000);
    // Its id stays taken while it waits.
    engine::PlayerPrefs::DeleteKey(ComicManager::HIGHEST_ID);
    EXPECT_TRUE(manager->IdInUse(id));
    EXPECT_NE(manager->NewComic()->coverData->id, id);
    manager->ClearComic();

    // Returns the new id, or -1 when the bin holds no such comic, as the second call at the end
    // shows.
    const int back = manager->RestoreComic(id);
    ASSERT_GE(back, 0);
    EXPECT_NE(back, id) << "a fresh id";
    EXPECT_TRUE(manager->DeletedComics().empty());
    ASSERT_TRUE(manager->GetIndex(back));
    EXPECT_EQ(ComicListFile::Read(ComicManager::ListPath()).entries.back()->id, back);
    manager->LoadComic(back);
    ASSERT_NE(manager->currentComic(), nullptr);
    EXPECT_EQ(manager->currentComic()->storyName(), "The Big Race");
    EXPECT_EQ(manager->currentComic()->backgroundMusic, EComicMusic::Safari);
    EXPECT_EQ(PagesAndRecords(*ComicFile::Read(ComicManager::ComicPath(back))), pages) << "pages and photos intact";
    EXPECT_EQ(manager->RestoreComic(id), -1) << "once back, it is no longer in the bin";
    // The clock is shared by the whole process, so the fixed time must not reach later tests.
    engine::DeviceClock::Set({});
}

// The bin is cleared at start, not while the app runs. The limit itself is tested from both sides:
// 29 days stays and exactly 30 days goes.
TEST_F(ComicManagerTest, TheBinLetsAComicGoAtTheFirstStartAfterThirtyDays) {
    struct Case {
        const char* what;
        int64_t deletedDaysAgo;  // -1: the date file is damaged
        bool stays;
    };
    const Case cases[] = {{"29 days", 29, true},
                          {"30 days", 30, false},
                          {"a year", 365, false},
                          {"a damaged date starts again now", -1, true}};
    constexpr int64_t kNow = 1'800'000'000, kDay = 86400;
    engine::DeviceClock::SetFixed(kNow);
    std::vector<int> ids;
    for (const Case& c : cases) {
        manager->CreateBlankComic();
        ids.push_back(manager->currentComic()->coverData->id);
        ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
        manager->ClearComic();
        ASSERT_TRUE(manager->RemoveComicIndex(ids.back()));
        // A comic in the bin consists of three files: the comic, its entry and its date. Rewriting
        // just the date makes the comic look older, for example 1,800,000,000 - 30 x 86,400 =
        // 1,797,408,000.
        const auto date = dataDir / "trash" / ComicTrash::DateName(ids.back());
        WriteBytes(date,
                   c.deletedDaysAgo < 0 ? std::string("yesterday") : std::to_string(kNow - c.deletedDaysAgo * kDay));
    }
    // What a delete that ended halfway leaves: an entry without its comic file.
    std::filesystem::copy_file(dataDir / "trash" / ComicTrash::EntryName(ids[0]),
                               dataDir / "trash" / ComicTrash::EntryName(90));
    ASSERT_TRUE(manager->SaveList());

    Restart();
    std::vector<int> left;
    for (const auto& entry : manager->DeletedComics())
        left.push_back(entry.id);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(std::find(left.begin(), left.end(), ids[i]) != left.end(), cases[i].stays);
        // Checked on disk as well, because an entry could vanish from the bin's listing while its
        // comic went on taking up space.
        EXPECT_EQ(std::filesystem::exists(dataDir / "trash" / ComicTrash::ComicName(ids[i])), cases[i].stays);
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir / "trash" / ComicTrash::EntryName(90)));
    // The unreadable date was replaced by the current time, so the comic gets a full thirty days
    // from this start and is not deleted on a guess.
    EXPECT_EQ(ReadBytes(dataDir / "trash" / ComicTrash::DateName(ids[3])), std::to_string(kNow) + "\n");
    engine::DeviceClock::Set({});
}

// Deleting means moving into the bin. With a link where the bin should be, the removal is refused,
// and both the comic and its entry stay.
TEST_F(ComicManagerTest, ALinkInPlaceOfTheBinKeepsTheComicWhereItIs) {
    const std::filesystem::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-bin");
    std::filesystem::create_directories(outside);
    // Planted before the first deletion, while there is no bin in the folder yet, so the manager
    // meets the link when it first needs one.
    std::filesystem::create_symlink(outside, dataDir / "trash");
    manager->CreateBlankComic();
    const int id = manager->currentComic()->coverData->id;
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    manager->ClearComic();
    EXPECT_FALSE(manager->RemoveComicIndex(id));
    EXPECT_TRUE(std::filesystem::exists(ComicManager::ComicPath(id))) << "not deleted without a bin to keep it";
    EXPECT_TRUE(manager->GetIndex(id));
    // Nothing may have been moved through the link, even though it leads to a proper folder.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    std::filesystem::remove_all(outside);
}

// Opening a comic that cannot be read logs an error and leaves no comic open. Unlike the scan at
// start, it does not rename the file.
TEST_F(ComicManagerTest, UnreadableComicFileCountsAsMissingAndStays) {
    auto comic = manager->CreateBlankComic();
    const int id = comic->coverData->id;
    // The blank comic was never saved, so these bytes are all that its file holds.
    WriteBytes(ComicManager::ComicPath(id), "garbage");
    engine::Debug::Capture log;
    manager->LoadComic(id);
    EXPECT_EQ(manager->currentComic(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "comic_" + std::to_string(id) + ".data"));
    EXPECT_EQ(ReadBytes(ComicManager::ComicPath(id)), "garbage");

    manager->LoadComic(12345);  // not listed
    EXPECT_EQ(manager->currentComic(), nullptr);
}

// One bad record must not cost the whole comic: unknown stickers and bubble types are left out
// with a warning, and unknown sounds, filters and music fall back to None.
TEST_F(ComicManagerTest, DamagedRecordsAreSkippedAndTheRestLoads) {
    auto comic = manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout2);
    const int id = comic->coverData->id;
    // Record 0 belongs to the cover, so record 1 is the first panel of page 1. The view is later
    // looked up as panel 0 of that page.
    auto& panel = comic->panelList[1];
    panel->soundEffect = static_cast<EPanelSound>(999);
    panel->filter = static_cast<EFilter>(77);
    // Each list holds one record that cannot be shown followed by a good one, to prove that
    // loading goes on after the bad one.
    panel->stickerList = {std::make_shared<StickerData>(StickerData{0, 0, 1, 1, 0, 9999}),
                          std::make_shared<StickerData>(StickerData{0, 0, 1, 1, 0, 3})};
    panel->narrationList = {std::make_shared<NarrationData>(NarrationData{0, 0, 1, 1, 0, "lost", 2, 5}),
                            std::make_shared<NarrationData>(NarrationData{0, 0, 1, 1, 0, "kept", 1, 1})};
    comic->backgroundMusic = static_cast<EComicMusic>(55);
    manager->SaveComic();
    manager->ClearComic();
    Frame();

    engine::Debug::Capture log;
    manager->LoadComic(id);
    ASSERT_NE(manager->currentComic(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sticker 9999"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "type 5"));
    ComicPanel* view = Book()->ShowPage(1)->panelList[0].get();
    EXPECT_EQ(view->panelSound, EPanelSound::None);
    EXPECT_EQ(view->filter(), EFilter::None);
    EXPECT_EQ(manager->currentComic()->backgroundMusic, EComicMusic::None);
    ASSERT_EQ(view->GetComponentsInChildren<StickerElement>().size(), 1u);
    EXPECT_EQ(view->GetComponentsInChildren<StickerElement>()[0]->index, 3);
    ASSERT_EQ(view->GetComponentsInChildren<SpeechElement>().size(), 1u);
    EXPECT_EQ(view->GetComponentsInChildren<SpeechElement>()[0]->text(), "kept");
}

// NoColor has no colours to apply: the page and the cover frame keep their white, both when the
// comic is built and after a reload.
TEST_F(ComicManagerTest, NoColorLeavesTheColoursAlone) {
    auto comic = manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout1);
    comic->colorSet = EColors::NoColor;
    const int id = comic->coverData->id;
    manager->SaveComic();
    manager->LoadComic(id);
    ASSERT_NE(manager->currentComic(), nullptr);
    EXPECT_EQ(PageBackground(1), engine::Color::white());
    auto* cover = manager->comicObject->GetComponentInChildren<ComicCover>(true);
    EXPECT_EQ(cover->coverFrame->color(), engine::Color::white());
}

// The pages of a story come ready-made and locked. Pages added to it later are built from the
// layout catalogue when the comic is loaded and follow the story's own pages.
TEST_F(ComicManagerTest, StoryComicGetsItsExtraPagesFromTheCatalogue) {
    Unlockable unit;
    unit.storyIndex = EPremadeStory::WelcomeToQuillmoor;
    auto comic = manager->CreateStoryStarter(unit);
    comic->SetStoryStarter(true);
    const size_t storyPages = ContentCatalogues::Shared().storyStarters.at(unit.storyIndex).pages.size();
    ASSERT_EQ(comic->layouts.size(), storyPages);
    ASSERT_EQ(Book()->comicBookPages.size(), 0u) << "pages are gathered on the first frame";
    Frame();
    ASSERT_EQ(Book()->comicBookPages.size(), storyPages);
    for (auto& page : Book()->comicBookPages)
        EXPECT_TRUE(page->locked);
    // The template's panel views carry the story's records, bubbles and stickers included.
    EXPECT_FALSE(comic->panelList[0]->narrationList.empty());
    // The same object and not a copy, so an edit in the view is an edit of the document that gets
    // saved.
    EXPECT_EQ(Book()->comicBookPages[0]->panelList[0]->data, comic->panelList[0]);

    // Added to the document alone, so no view exists for it yet. Loading has to build one, which
    // makes it one page more than the story has.
    comic->AddLayout(EComicLayouts::Layout5, (*ContentCatalogues::Shared().layouts)[EComicLayouts::Layout5]);
    const int id = comic->coverData->id;
    manager->SaveComic();
    manager->LoadComic(id);
    Frame();
    ASSERT_EQ(Book()->comicBookPages.size(), storyPages + 1);
    EXPECT_EQ(Book()->comicBookPages.back()->currentLayout, EComicLayouts::Layout5);
    EXPECT_EQ(Book()->comicBookPages.back()->panelList.size(), 3u);
}

// A title counts as custom only when it is really the child's own, and "take PICTURE" in its mixed
// letters still counts as none. Filters are counted by panel but named once: two panels with Night
// give the number 2 and the single name "Night".
TEST_F(ComicManagerTest, RecapNamesTheTitleKindAndCountsFilters) {
    struct Case {
        std::string title, expected;
    };
    for (const Case& c : std::vector<Case>{
             {"Edit Comic", "no_title"}, {"take PICTURE", "no_title"}, {"The Big Race", "custom_title"}}) {
        auto comic = manager->CreateBlankComic();
        manager->AddPage(EComicLayouts::Layout2);
        comic->SetStoryName(c.title);
        comic->panelList[1]->filter = EFilter::Night;
        comic->panelList[2]->filter = EFilter::Night;
        manager->TrackComicRecap();
        const auto events = ReadQueueFile(KorvelTracking::TD().queueFile());
        ASSERT_FALSE(events.empty());
        // Events are added at the end of the queue file, so the last one belongs to this case.
        const auto& last = events.back()["properties"];
        EXPECT_EQ(last["event_name"], "comic_recap");
        EXPECT_EQ(last["story_name"], c.expected) << c.title;
        EXPECT_EQ(last["nb_filters_used"], 2);
        EXPECT_EQ(last["filters_used"], "Night");
        EXPECT_EQ(last["layouts_used"], "Cover,Layout2");
    }
}

}  // namespace

namespace {

// An unknown layout does not tell how many records it owns, so its share is worked out from what
// the known pages leave over. With Cover, an unknown page and Layout2 over six records, the known
// ones need 1 and 2: the cover takes record 0, Layout2 takes the last two, 4 and 5, and records 1
// to 3 belong to the unknown page.
TEST_F(ComicManagerTest, PagesOfUnknownLayoutsKeepTheirRecordsAndAreWrittenBack) {
    constexpr auto kUnknown = static_cast<EComicLayouts>(999);
    constexpr auto kOtherUnknown = static_cast<EComicLayouts>(998);
    struct Case {
        std::vector<EComicLayouts> layouts;
        size_t records;                   // in the file
        std::vector<int> shown;           // the tags of the records the shown pages hold, in order
        std::vector<EComicLayouts> seen;  // the pages shown
    };
    using L = EComicLayouts;
    // Records are tagged by their position in the file; the unknown pages own the ones between the known ones.
    const std::vector<Case> cases = {
        {{L::Cover, kUnknown, L::Layout2}, 6, {0, 4, 5}, {L::Cover, L::Layout2}},
        {{L::Cover, L::Layout2, kUnknown}, 5, {0, 1, 2}, {L::Cover, L::Layout2}},
        {{L::Cover, kUnknown, L::Layout1, kOtherUnknown, L::Layout2}, 9, {0, 7, 8}, {L::Cover, L::Layout2}},
    };
    // The third case has two unknown pages with Layout1 between them. Where its record lies among
    // 1 to 6 cannot be told, so Layout1 is not shown either, and only the pages at both ends, with
    // records 0, 7 and 8, are certain.
    for (const Case& c : cases) {
        ComicData made;
        made.layouts = c.layouts;
        made.layoutThumbnails.assign(c.layouts.size(), std::nullopt);
        for (size_t r = 0; r < c.records; ++r)
            made.panelList.push_back(Tagged(static_cast<int>(r)));
        // Encoded before the comic is loaded, so the saved file is compared with what was planted
        // and not with what the manager made of it.
        const std::vector<uint8_t> stored = PagesAndRecords(made);
        engine::Debug::Capture log;
        const int id = Plant(made);
        manager->LoadComic(id);
        ASSERT_NE(manager->currentComic(), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "999"));
        Frame();
        ComicBook* book = Book();
        book->GetPages();
        ASSERT_EQ(book->comicBookPages.size(), c.seen.size());
        std::vector<int> shown;
        for (size_t p = 0; p < c.seen.size(); ++p) {
            EXPECT_EQ(book->comicBookPages[p]->currentLayout, c.seen[p]);
            // The tag on the sticker is the record's position in the file, so this list shows
            // which records the visible pages received.
            for (auto& panel : book->comicBookPages[p]->panelList)
                shown.push_back(panel->data->stickerList.at(0)->sticker);
        }
        EXPECT_EQ(shown, c.shown) << "each known page shows its own records";

        ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
        EXPECT_EQ(PagesAndRecords(*ComicFile::Read(ComicManager::ComicPath(id))), stored);

        // A page the child adds comes after all of them.
        manager->AddPage(L::Layout1);
        // A tag that no planted record has, to find the new page's record in the saved file.
        manager->currentComic()->panelList.back()->AddSticker()->sticker = 77;
        ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
        auto saved = ComicFile::Read(ComicManager::ComicPath(id));
        std::vector<EComicLayouts> layouts = c.layouts;
        layouts.push_back(L::Layout1);
        EXPECT_EQ(saved->layouts, layouts);
        ASSERT_EQ(saved->panelList.size(), c.records + 1);
        for (size_t r = 0; r < c.records; ++r)
            EXPECT_EQ(saved->panelList[r]->stickerList.at(0)->sticker, static_cast<int>(r));
        EXPECT_EQ(saved->panelList.back()->stickerList.at(0)->sticker, 77);
        manager->ClearComic();
        // The planted entry is the last one, and the next case uses id 40 again. Without this the
        // list would hold two entries with the same id.
        manager->GetList().entries.pop_back();
    }
}

}  // namespace

namespace {

// When the comic file cannot be written, nothing else may change: the comic stays open with its
// edits, the request to save remains, and the list file is left as it was.
TEST_F(ComicManagerTest, AFailedSaveKeepsTheComicOpenAndWritesNothing) {
    auto comic = manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout2);
    DecorateAllPanels();
    // Gives the entry a new cover in memory. The list file must not get it until the comic itself
    // has been saved.
    manager->SnapShotPage(0);
    FinishSnapshots();
    manager->autoSave = true;
    const std::string list = ReadBytes(ComicManager::ListPath());
    {
        // The decorated comic with its photos does not fit into 64 KB, so its file cannot be
        // completed. The block ends the limit before the checks and the second attempt.
        FileSizeLimit full(64 * 1024);
        engine::Debug::Capture log;
        EXPECT_EQ(manager->SaveComic(), ESaveResult::ComicFileNotWritten);
        // Closing tries to save first and has to stop when that fails, or the child's edits would
        // be gone.
        EXPECT_EQ(MenuComics::SaveAndCloseCurrent(), MenuComics::Closing::SaveFailed);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "comic_0.data"));
    }
    EXPECT_EQ(manager->currentComic(), comic.get());
    EXPECT_TRUE(manager->comicObject);
    EXPECT_TRUE(manager->autoSave) << "the save is still asked for";
    EXPECT_EQ(manager->picturesTaken(), 3);
    // A file that was begun must not remain either, since a later start would take it for a
    // damaged comic.
    EXPECT_FALSE(std::filesystem::exists(ComicManager::ComicPath(0)));
    EXPECT_EQ(ReadBytes(ComicManager::ListPath()), list) << "the list never shows what the comic file does not hold";

    // With room again the same call saves the comic, and closes it.
    EXPECT_EQ(MenuComics::SaveAndCloseCurrent(), MenuComics::Closing::Saved);
    EXPECT_EQ(manager->currentComic(), nullptr);
    EXPECT_EQ(ComicFile::Read(ComicManager::ComicPath(0))->panelList.size(), 3u);
    EXPECT_TRUE(ComicListFile::Read(ComicManager::ListPath()).entries.at(0)->image.has_value());
}

// Decoded photos share one budget of pixels. Those that do not fit are not decoded and give a
// warning, while their original bytes are kept and written back.
TEST_F(ComicManagerTest, PhotosOverTheBudgetAreNotDecodedAndStayInTheFile) {
    // Four pages of 19 panels with 2048 x 2048 photos: 80 million pixels, of which 11 photos fit the budget.
    ComicData made;
    for (EComicLayouts l :
         {EComicLayouts::Cover, EComicLayouts::Layout11, EComicLayouts::Layout11, EComicLayouts::Layout11})
        made.AddLayout(l, (*ContentCatalogues::Shared().layouts)[l]);
    const std::vector<uint8_t> photo = BlackPng(2048);
    for (auto& record : made.panelList)
        record->pixels = photo;
    const int id = Plant(made);
    engine::Debug::Capture log;
    manager->LoadComic(id);
    ASSERT_NE(manager->currentComic(), nullptr);
    // A photo has 4,194,304 pixels. Eleven make 46,137,344 and a twelfth would bring 50,331,648,
    // so the budget lies between the two. The division rounds down to whole photos.
    const int64_t each = 2048 * 2048, fit = ComicLimits::MAX_PIXELS / each;
    EXPECT_EQ(manager->photoPixels(), fit * each);
    EXPECT_LE(manager->photoPixels(), ComicLimits::MAX_PIXELS);
    int shown = 0, refused = 0;
    for (ComicPage* page : manager->comicObject->GetComponentsInChildren<ComicPage>(true)) {
        for (auto& panel : page->panelList)
            shown += panel->hasPhoto ? 1 : 0;
    }
    // Each refused photo has a warning of its own, so 19 - 11 = 8 lines are expected. A photo must
    // be either shown or reported.
    for (const auto& entry : log.entries())
        refused += entry.message.find("(2048 x 2048 pixels) is not shown") != std::string::npos ? 1 : 0;
    EXPECT_EQ(shown, fit);
    EXPECT_EQ(refused, 19 - fit);
    EXPECT_EQ(manager->picturesTaken(), fit) << "a photo not decoded counts as none until it is shown";

    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    auto saved = ComicFile::Read(ComicManager::ComicPath(id));
    ASSERT_EQ(saved->panelList.size(), 19u);
    // Covers the eight photos that were never decoded: saving must use their kept bytes and not
    // write an empty picture.
    for (const auto& record : saved->panelList)
        EXPECT_EQ(record->pixels, photo) << "the file keeps every photo";
}

// A photo of 8192 x 8192 has 67,108,864 pixels, more than the whole budget, so not one may be
// decoded. The size has to be known without unpacking the picture, and that is what the limits on
// memory and time check.
TEST_F(ComicManagerTest, ACrowdOfHugePhotosLoadsFastInLittleMemory) {
    // 31 panels of an 8192 x 8192 black photo: 256 MB each once decoded, 6 MB in the file.
    ComicData made;
    made.AddLayout(EComicLayouts::Cover, (*ContentCatalogues::Shared().layouts)[EComicLayouts::Cover]);
    for (int k = 0; k < 5; ++k)
        made.AddLayout(EComicLayouts::Layout11, (*ContentCatalogues::Shared().layouts)[EComicLayouts::Layout11]);
    const std::vector<uint8_t> photo = BlackPng(8192);
    for (auto& record : made.panelList)
        record->pixels = photo;
    ASSERT_EQ(made.panelList.size(), 31u);
    const int id = Plant(made);
    engine::Debug::Capture log;
    // Reset after the comic has been made and written, so that only the load is measured. The
    // figures are in kilobytes, which makes 500 * 1024 about 500 MB, less than two decoded photos.
    ResetPeakMemory();
    const long before = PeakMemory();
    const auto start = std::chrono::steady_clock::now();
    manager->LoadComic(id);
    Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(manager->currentComic(), nullptr);
    EXPECT_LT(PeakMemory() - before, 500 * 1024) << "the load adds a few megabytes, not gigabytes";
    EXPECT_LT(seconds, 10.0) << "a generous bound: the load takes a fraction of a second";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has 6 pages"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "(8192 x 8192 pixels) is not shown"));
    EXPECT_EQ(manager->photoPixels(), 0);
    // Only four pages are kept of the six: the cover with one panel and three pages of six, which
    // makes 19 photos.
    EXPECT_EQ(manager->currentComic()->keptAside.photos.size(), 19u) << "every photo shown is kept for the file";
}

// Each case exceeds one limit by far. Loading has to cut the comic quickly and say so, but must
// not write the shortened comic back unless the user changes something.
TEST_F(ComicManagerTest, ACraftedComicIsCutToWhatTheAppMakesAndWrittenBackOnlyOnceChanged) {
    using L = EComicLayouts;
    const auto& layouts = *ContentCatalogues::Shared().layouts;
    struct Case {
        const char* crafted;
        std::function<void(ComicData&)> craft;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a 2 MB title",
         [](ComicData& c) {
             std::string title;
             // The accented letter takes two bytes in UTF-8, so a limit in characters and one in
             // bytes fall at different places in this title.
             while (title.size() < (2 << 20))
                 title += "Un très long titre ";
             c.SetStoryName(title);
         },
         "title longer than 120 characters"},
        {"50,000 stickers on a panel",
         [](ComicData& c) {
             for (int k = 0; k < 50000; ++k)
                 c.panelList[0]->AddSticker()->sticker = k % 40;
         },
         "has 50000 stickers"},
        {"20,000 bubbles of long texts",
         [](ComicData& c) {
             for (int k = 0; k < 20000; ++k)
                 c.panelList[0]->narrationList.push_back(
                     std::make_shared<NarrationData>(NarrationData{0, 0, 1, 1, 0, std::string(500, 'w'), 2, k % 3}));
         },
         "has 20000 bubbles"},
        {"10,000 pages",
         [&](ComicData& c) {
             // 9,999 pages and the cover make the 10,000 of the expected warning.
             for (int k = 0; k < 9999; ++k)
                 c.AddLayout(L::Layout1, layouts[L::Layout1]);
         },
         "has 10000 pages"},
    };
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crafted);
        ComicData made;
        made.AddLayout(L::Cover, layouts[L::Cover]);
        c.craft(made);
        // Counted up before use, so the cases get ids 41 to 44, each with a file of its own.
        Plant(made, ++id);
        // The file as planted, to show later that looking at the comic left every byte in place.
        const std::string stored = ReadBytes(ComicManager::ComicPath(id));
        engine::Debug::Capture log;
        const auto start = std::chrono::steady_clock::now();
        manager->LoadComic(id);
        Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 10.0) << "a generous bound: the load takes a fraction of a second";
        // Only the start of the log is printed on failure, since thousands of refused records
        // could fill it.
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.logged)) << log.Text().substr(0, 2000);
        ComicData* loaded = manager->currentComic();
        ASSERT_NE(loaded, nullptr);
        EXPECT_LE(loaded->layouts.size(), size_t(ComicLimits::MAX_PAGES));
        // The title may be longer than the limit in bytes, so it is measured in characters: when
        // the allowed prefix is as long as the title, nothing is over. The bubble texts below are
        // plain ASCII, where a byte is a character.
        EXPECT_EQ(ComicLimits::PrefixBytes(*loaded->storyName(), ComicLimits::TEXT_LIMIT), loaded->storyName()->size());
        for (const auto& panel : loaded->panelList) {
            EXPECT_LE(panel->stickerList.size(), size_t(ComicLimits::MAX_STICKERS));
            EXPECT_LE(panel->narrationList.size(), size_t(ComicLimits::MAX_BUBBLES));
            for (const auto& bubble : panel->narrationList)
                EXPECT_LE(bubble->text->size(), size_t(ComicLimits::TEXT_LIMIT));
        }
        EXPECT_LE(manager->GetAllStickers().size(), size_t(ComicLimits::MAX_STICKERS));

        // Looked at but not changed: the file stays whole. Changed: the cut comic is what is saved.
        EXPECT_EQ(manager->SaveComic(), ESaveResult::Unchanged);
        EXPECT_EQ(ReadBytes(ComicManager::ComicPath(id)), stored);
        // A single edit is enough to make the shortened comic the one that is written.
        loaded->panelList[0]->filter = EFilter::Night;
        EXPECT_EQ(manager->SaveComic(), ESaveResult::Saved);
        auto saved = ComicFile::Read(ComicManager::ComicPath(id));
        EXPECT_LE(saved->layouts.size(), size_t(ComicLimits::MAX_PAGES));
        EXPECT_EQ(saved->panelList[0]->filter, EFilter::Night);
        manager->ClearComic();
    }

    // A list entry's title is cut as it is read, too.
    auto entry = std::make_shared<ComicFileData>();
    entry->id = 90;
    // Longer than the limit and written out in full by SaveList: the cut happens on reading. There
    // is no comic file for id 90, and the entry is still expected after the restart.
    entry->storyName = std::string(2 << 20, 't');
    manager->GetList().entries.push_back(entry);
    ASSERT_TRUE(manager->SaveList());
    engine::Debug::Capture log;
    Restart();
    ASSERT_NE(manager->GetIndex(90), nullptr);
    EXPECT_EQ(manager->GetIndex(90)->storyName->size(), size_t(ComicLimits::TEXT_LIMIT));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Comic 90 has a title longer than 120 characters"));
}

}  // namespace
