// The recovery file of the comic being edited: when it is written, what it holds, when it goes, and the comic
// opened again from it.
#include <gtest/gtest.h>

#include <fstream>

#include "comic/ComicFile.h"
#include "comic/ComicRecovery.h"
#include "comic/ComicSerializer.h"
#include "comic/ComicViewFixture.h"
#include "editing/PhotoEdit.h"
#include "menus/MenuComics.h"
#include "platform/engine/Time.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"

namespace {

class ComicRecoveryTest : public ComicViewFixture {
protected:
    std::filesystem::path file() const { return dataDir / ComicRecovery::FILE_NAME; }
    // A frame, then whatever the worker was handed is on disk.
    void FrameAndWrite(int frames = 1) {
        // The frames come first because the manager hands changes to the worker while a frame
        // runs. Waiting before them would return with the newest change still unwritten, and a
        // test would then read an old file or none.
        Frame(frames);
        manager->WaitForRecovery();
    }
    // Looked up anew on each call, so after a restart it gives the book of the current manager. It
    // needs a comicObject to exist.
    ComicBook* Book() const { return manager->comicObject->GetComponent<ComicBook>(); }
};

TEST(ComicRecoveryTimes, AChangeIsKeptAfterAPauseAndNeverWaitsLongerThanAMoment) {
    struct Case {
        const char* what;
        std::vector<float> changes;  // game times of the changes
        float now;
        bool due;
    };
    // Worked through: at 2.0 the last change (1.9) is only 0.1 old, so no pause has passed, yet
    // the first has waited 1.0 and that alone makes it due. At 1.8 the first has waited 0.8 and
    // the last 0.2, and neither is enough.
    const Case cases[] = {
        {"nothing changed", {}, 10, false},
        {"still going", {1.0f}, 1.2f, false},
        {"a pause after it", {1.0f}, 1.0f + ComicRecovery::QUIET, true},
        {"changes on and on: the first has waited long enough", {1.0f, 1.3f, 1.6f, 1.9f}, 2.0f, true},
        {"changes on and on, not yet", {1.0f, 1.3f, 1.6f}, 1.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so the change times of one case don't count in the next.
        ComicRecovery recovery(std::filesystem::temp_directory_path() / "qcm-recovery-times.data");
        for (float t : c.changes)
            recovery.MarkChanged(t);
        EXPECT_EQ(recovery.Due(c.now), c.due);
    }
    static_assert(ComicRecovery::MAX_WAIT + 1.0f <= 2.0f, "a second for the worker within two seconds");
}

TEST_F(ComicRecoveryTest, EveryChangeReachesTheFileWhileTheComicFileStaysAsItWas) {
    auto comic = manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout7);
    DecorateAllPanels();
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    // The bytes on disk right after the save, kept to compare with the same file once the comic
    // has changed.
    const std::string saved = [&] {
        std::ifstream in(ComicManager::ComicPath(comic->coverData->id), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing to keep until something changes";

    // These fields are written directly, so MarkEdited has to follow to report the change.
    comic->backgroundMusic = EComicMusic::Chase;
    comic->panelList[2]->stickerList.clear();
    manager->MarkEdited();
    // Enough frames of 0.1 s to outlast the quiet time. The cast rounds down, so the 2 makes up
    // for the lost fraction and adds a frame: a quiet time of 0.25 would give 2 + 2 = 4 frames.
    FrameAndWrite(int(ComicRecovery::QUIET / 0.1f) + 2);
    ASSERT_TRUE(std::filesystem::exists(file()));
    const auto kept = ComicFile::Read(file());
    EXPECT_EQ(PagesAndRecords(*kept), PagesAndRecords(*comic)) << "pages, photos, stickers and music as they are now";
    EXPECT_EQ(kept->coverData->id, comic->coverData->id);
    std::ifstream in(ComicManager::ComicPath(comic->coverData->id), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved) << "\"Don't Save\" keeps its meaning";

    // A photo taken again is kept as it is now.
    ComicPanel* panel = Book()->comicBookPages.at(1)->panelList.at(0).get();
    // No MarkEdited follows this edit: replacing a photo has to count as a change by itself. Panel
    // 0 of page 1 is index 1 in the file's flat panel list, because page 0 holds one panel.
    const std::vector<uint8_t> retake = Photo(99);
    PhotoEdit::Replace(*panel, retake, {});
    FrameAndWrite(10);
    EXPECT_EQ(*ComicFile::Read(file())->panelList.at(1)->pixels, retake);

    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    EXPECT_FALSE(std::filesystem::exists(file())) << "saved: nothing left to keep";
}

TEST_F(ComicRecoveryTest, AComicLetGoAtTheQuestionLeavesNoFileAndAFailedSaveKeepsIt) {
    auto comic = manager->CreateBlankComic();
    DecorateAllPanels();
    manager->MarkEdited();
    FrameAndWrite(10);
    ASSERT_TRUE(std::filesystem::exists(file()));
    // Letting go deletes the file at once, with no frame in between. It also clears the way for
    // the second half, where a file found again can only come from the failed save.
    manager->ForgetRecovery();
    EXPECT_FALSE(std::filesystem::exists(file()));

    // The comic file cannot be written (a folder in its place): the comic stays open and is kept for the next start.
    std::filesystem::create_directories(ComicManager::ComicPath(comic->coverData->id) / "in the way");
    // Neither MarkEdited nor a frame follows, so finding Cat in the file shows that the failed
    // close wrote the comic as it stood.
    comic->backgroundMusic = EComicMusic::Cat;
    manager->autoSave = true;
    EXPECT_EQ(MenuComics::SaveAndCloseCurrent(), MenuComics::Closing::SaveFailed);
    ASSERT_TRUE(std::filesystem::exists(file())) << "kept at once, without waiting for a pause";
    EXPECT_EQ(ComicFile::Read(file())->backgroundMusic, EComicMusic::Cat);
}

TEST_F(ComicRecoveryTest, TheNextStartOpensTheComicWithItsChangesUnderItsOwnId) {
    auto comic = manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout2);
    DecorateAllPanels();
    comic->SetStoryName(std::string("Lost and Found"));
    const int id = comic->coverData->id;
    // Copied out before the restart, so the comparison needs nothing from the comic of the old
    // manager.
    const std::vector<uint8_t> pages = PagesAndRecords(*comic);
    manager->MarkEdited();
    // Runs past the quiet time, so the first change is already handed over. The music change after
    // it gets no frame, which leaves the shutdown inside Restart as its only chance to be written.
    Frame(10);
    // The app ends without a save (the window closed, nothing asked): what changed last is written on the way out.
    comic->backgroundMusic = EComicMusic::Wonderland;
    manager->MarkEdited();
    Restart();
    EXPECT_FALSE(std::filesystem::exists(ComicManager::ComicPath(id))) << "never saved";
    ASSERT_TRUE(manager->RecoveredComic());
    // Offering uses up only the question, not the comic: OpenRecovered still succeeds after the
    // second call has returned false.
    EXPECT_TRUE(MenuComics::OfferRecoveredComic());
    EXPECT_FALSE(MenuComics::OfferRecoveredComic()) << "once a run";

    ASSERT_TRUE(manager->OpenRecovered());
    ComicData* back = manager->currentComic();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->coverData->id, id);
    EXPECT_EQ(back->storyName(), "Lost and Found");
    EXPECT_EQ(back->backgroundMusic, EComicMusic::Wonderland);
    EXPECT_EQ(PagesAndRecords(*back), pages);
    EXPECT_FALSE(manager->autoSave) << "its save is still asked for";
    Frame();
    Book()->GetPages();
    // The page a blank comic starts with and the one added.
    EXPECT_EQ(Book()->comicBookPages.size(), 2u);
    // Opening must not use up the file, or a second sudden end before a save would lose the comic.
    EXPECT_TRUE(std::filesystem::exists(file())) << "kept until it is saved or let go";
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(std::filesystem::exists(ComicManager::ComicPath(id)));
}

TEST_F(ComicRecoveryTest, ADamagedRecoveryFileIsSetAsideAndOffersNothing) {
    // Written before the restart because the file is looked at on start. The unnamed stream closes
    // at the end of the statement, so the text is on disk by then.
    std::ofstream(file()) << "not a comic";
    Restart();
    EXPECT_FALSE(manager->RecoveredComic());
    EXPECT_TRUE(std::filesystem::exists(dataDir / "recovery.data.bad"));
    // With the file renamed there is nothing to open, and the answer is false, not an exception.
    EXPECT_FALSE(manager->OpenRecovered());
}

}  // namespace
