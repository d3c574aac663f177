/*
 * Tests where finished videos and printed comics are stored, how their files are named, and when a
 * document may be opened on the desktop. Each fixture test gets a temporary home folder, and a
 * user-dirs file written into it steers the folder lookups of Gallery and Documents. Source videos
 * are made in the data folder, saved through the class under test, and then compared by path,
 * content and number of files. The device clock and the desktop opener keep state beyond one test,
 * so they are put back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/devices/DesktopOpener.h"
#include "platform/devices/Documents.h"
#include "platform/devices/Gallery.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "support/EngineTest.h"
#include "support/TemporaryHome.h"

using devices::Documents;
using devices::Gallery;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so a comparison with the expected text also shows
// that the file exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A home folder of the test's own, with no user-dirs file unless a test writes one.
class GalleryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        temporaryHome.emplace();
        home = temporaryHome->path();
    }
    // Undoes SetUp in reverse order, the home folder before the base class. The clock is cleared
    // so that a time fixed by one test does not reach the next.
    void TearDown() override {
        temporaryHome.reset();
        engine::DeviceClock::Set({});
        EngineTest::TearDown();
    }
    void UserDirs(const std::string& text) { temporaryHome->WriteUserDirs(text); }
    // Every call writes the same render.mp4 outside the album. Saved files can therefore differ
    // only if each save has taken its bytes before the next call. The temporary stream closes at
    // the end of its statement, so the bytes are on file when the path is returned.
    fs::path Video(const std::string& bytes) {
        const fs::path file = dataDir / "render.mp4";
        std::ofstream(file) << bytes;
        return file;
    }

    // Optional, so that SetUp and TearDown decide when the folder appears and goes, rather than
    // the fixture's constructor and destructor.
    std::optional<TemporaryHome> temporaryHome;
    fs::path home;
};

struct DirsCase {
    const char* userDirs;  // nullptr: no file
    const char* expected;  // relative to the home folder, or absolute
};

// GalleryTest already derives from the gtest base class, so only the parameter interface is added.
class VideosFolderTest : public GalleryTest, public ::testing::WithParamInterface<DirsCase> {};

TEST_P(VideosFolderTest, FollowsTheUserDirsFile) {
    if (GetParam().userDirs)
        UserDirs(GetParam().userDirs);
    const fs::path expected =
        GetParam().expected[0] == '/' ? fs::path(GetParam().expected) : home / GetParam().expected;
    EXPECT_EQ(Gallery::VideosFolder(), expected);
}

// The first entry has no file and gets the default, as do a commented-out key and values that are
// not accepted. In the $HOMEWORK case the variable's name goes on past $HOME, so a plain prefix
// comparison would be wrong.
INSTANTIATE_TEST_SUITE_P(Cases, VideosFolderTest,
                         ::testing::Values(DirsCase{nullptr, "Videos"},
                                           DirsCase{"# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                                    "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n",
                                                    "Filme"},
                                           DirsCase{"XDG_VIDEOS_DIR=\"/srv/family videos\"\n", "/srv/family videos"},
                                           DirsCase{"#XDG_VIDEOS_DIR=\"$HOME/Old\"\n", "Videos"},
                                           DirsCase{"XDG_VIDEOS_DIR=\"$HOME/\"\n", "Videos"},         // switched off
                                           DirsCase{"XDG_VIDEOS_DIR=\"relative/path\"\n", "Videos"},  // not allowed
                                           DirsCase{"XDG_VIDEOS_DIR=\"$HOMEWORK/x\"\n", "Videos"}));  // not $HOME

TEST_F(GalleryTest, SavingNeverReplacesAFile) {
    UserDirs("XDG_VIDEOS_DIR=\"$HOME/Movies\"\n");
    const fs::path album = home / "Movies" / "Quillmoor Comics";
    // Nothing in this test creates the album folder, so the file written into it below relies on
    // these calls having made it.
    EXPECT_TRUE(Gallery::CanWrite());
    EXPECT_EQ(Gallery::AlbumFolder(), album);
    std::ofstream(album / "Dragon Day 2026-12-25 (2).mp4") << "someone else's";

    // The plain name is free for the first video. The second finds it taken, and (2) too, so it
    // gets (3); the third goes on to (4).
    auto first = Gallery::SaveVideo(Video("one"), "Dragon Day", "2026-12-25");
    auto second = Gallery::SaveVideo(Video("two"), "Dragon Day", "2026-12-25");
    auto third = Gallery::SaveVideo(Video("three"), "Dragon Day", "2026-12-25");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(*first, album / "Dragon Day 2026-12-25.mp4");
    EXPECT_EQ(*second, album / "Dragon Day 2026-12-25 (3).mp4");
    EXPECT_EQ(*third, album / "Dragon Day 2026-12-25 (4).mp4");
    EXPECT_EQ(Read(*first), "one");
    EXPECT_EQ(Read(*second), "two");
    EXPECT_EQ(Read(album / "Dragon Day 2026-12-25 (2).mp4"), "someone else's");
    // The iterator lists hidden names as well, so a forgotten temporary would make five: three
    // saved videos and the one that was there.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(album))
        ++files;
    EXPECT_EQ(files, 4u);  // no temporary copy is left behind
}

TEST_F(GalleryTest, AFolderThatCannotBeWrittenRefusesWithoutACopy) {
    // A regular file in the folder's place stops the album from being created. Unlike removed
    // permissions, this also works when the tests run as root.
    std::ofstream(home / "Videos") << "a file where the folder should be";
    EXPECT_FALSE(Gallery::CanWrite());
    // The capture must exist before the save, or the warning would be missed.
    engine::Debug::Capture log;
    EXPECT_FALSE(Gallery::SaveVideo(Video("x"), "Title", "2026-12-25"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "cannot be saved"));
}

TEST_F(GalleryTest, AMissingVideoIsNotSaved) {
    engine::Debug::Capture log;
    EXPECT_FALSE(Gallery::SaveVideo(dataDir / "gone.mp4", "Title", "2026-12-25"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "gone.mp4"));
    // is_empty throws when the path does not exist, so this also requires the album folder to be
    // there, with no partial file in it.
    EXPECT_TRUE(fs::is_empty(Gallery::AlbumFolder()));
}

TEST(GalleryNames, TitlesBecomeSafeFileNames) {
    // Each é takes two bytes in UTF-8: 70 + 5 * 2 = 80, so five of the seven fit. Dots and slashes
    // of a path are dropped or become spaces, and a title with nothing left is called Comic.
    const std::string longTitle(70, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"Robot Rescue!", "Robot Rescue!"},
        {"../../etc/passwd", "etc passwd"},
        {"   ", "Comic"},
        {"", "Comic"},
        {"line\none\ttab", "line one tab"},
        {longTitle + "ééééééé", longTitle + "ééééé"},  // cut at 80 bytes without splitting a character
    };
    for (const auto& [title, expected] : cases)
        EXPECT_EQ(Gallery::FileNameOf(title), expected) << title;
}

TEST_F(GalleryTest, TodayIsTheDeviceClocksDate) {
    engine::DeviceClock::SetFixed(1798156800 + 3600);  // 2026-12-25 01:00 local
    EXPECT_EQ(Gallery::Today(), "2026-12-25");
    // A leap day at exactly midnight: any shift backwards, such as a time zone applied twice,
    // would give 2000-02-28. 2000 is a leap year because it divides by 400.
    engine::DeviceClock::SetFixed(951782400);  // 2000-02-29 00:00
    EXPECT_EQ(Gallery::Today(), "2000-02-29");
}

// Printed comics take the same way into the documents folder.
TEST_F(GalleryTest, PrintedComicsGoToTheDocumentsFolderAndNeverReplaceAFile) {
    // Both keys are set, to different folders, so mixing them up would show.
    UserDirs("XDG_VIDEOS_DIR=\"$HOME/Movies\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    const fs::path folder = home / "Papers" / "Quillmoor Comics";
    EXPECT_EQ(Documents::AppFolder(), folder);
    EXPECT_EQ(Gallery::VideosFolder(), home / "Movies");
    std::string error;
    const std::string one = "%PDF one", two = "%PDF two";
    // The bytes are passed as a view into the strings, which must outlive the call. Unlike a
    // video, a document needs no source file, and the caller gives the ending.
    auto first = Documents::Save({reinterpret_cast<const uint8_t*>(one.data()), one.size()}, "Dragon Day", "2026-12-25",
                                 ".pdf", error);
    auto second = Documents::Save({reinterpret_cast<const uint8_t*>(two.data()), two.size()}, "Dragon Day",
                                  "2026-12-25", ".pdf", error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(*first, folder / "Dragon Day 2026-12-25.pdf");
    EXPECT_EQ(*second, folder / "Dragon Day 2026-12-25 (2).pdf");
    EXPECT_EQ(Read(*first), one);
    EXPECT_EQ(Read(*second), two);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(GalleryTest, DocumentsFolderDefaultsToTheHomeFolderAndMayBeUnwritable) {
    EXPECT_EQ(Documents::DocumentsFolder(), home / "Documents");
    // As with the videos, a file blocks the folder; the reason comes back in the error string and
    // not through the log.
    std::ofstream(home / "Documents") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(Documents::Save({}, "Title", "2026-12-25", ".pdf", error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

TEST_F(GalleryTest, TheDesktopViewerOpensNothingUnlessTheAppIsOnTheDesktop) {
    const fs::path file = dataDir / "comic.pdf";
    std::ofstream(file) << "%PDF";
    std::string error;
    // The switch belongs to the whole process. The test needs it off, and stops here if an earlier
    // test left it on.
    ASSERT_FALSE(devices::DesktopOpener::enabled());
    EXPECT_FALSE(devices::DesktopOpener::available());
    EXPECT_FALSE(devices::DesktopOpener::Open(file, error));
    EXPECT_NE(error.find("only on the desktop"), std::string::npos) << error;
    devices::DesktopOpener::SetEnabled(true);
    // With the switch on, only a missing file is tried: it is refused by name, so no viewer starts
    // during the test run.
    EXPECT_FALSE(devices::DesktopOpener::Open(dataDir / "gone.pdf", error));
    EXPECT_NE(error.find("gone.pdf"), std::string::npos) << error;
    // Later tests in the same process expect the switch to be off. EXPECT failures do not leave
    // the function, so this line is still reached after them.
    devices::DesktopOpener::SetEnabled(false);
}

}  // namespace
