// The user's folders by their XDG keys, and the pictures folder as a child browses it: folders first, newest
// first, only pictures, never outside the pictures folder, and never written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/devices/PictureFolder.h"
#include "platform/devices/UserDirs.h"
#include "support/EngineTest.h"
#include "support/TemporaryHome.h"

using devices::PictureFolder;
using devices::UserDirs;
namespace fs = std::filesystem;

namespace {

// Gives each test its own home folder and helpers that fill and list it. The home folder is made
// after the base class is set up and removed before it is torn down.
class PictureFolderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        home.emplace();
    }
    void TearDown() override {
        home.reset();
        EngineTest::TearDown();
    }
    // A file whose last change lies `age` seconds back.
    fs::path Make(const fs::path& file, int age, const std::string& bytes = "picture") {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << bytes;
        // The stream above was a temporary and is already closed. Setting the time while it was
        // open would not last, as the later flush would change it again.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        return file;
    }
    // Keeps the order List returns and marks folders with a prefix, so one comparison covers
    // order, kind and name. A listing that reports an error fails here.
    std::vector<std::string> Names(const fs::path& folder) {
        std::string error;
        std::vector<std::string> names;
        for (const auto& e : PictureFolder::List(folder, error))
            names.push_back((e.isFolder ? "folder " : "") + e.name());
        EXPECT_EQ(error, "");
        return names;
    }
    std::optional<TemporaryHome> home;
};

struct LookupCase {
    const char* userDirs;
    const char* expected;  // "": no folder named
};

}  // namespace

TEST_F(PictureFolderTest, AnyUserFolderIsFoundByItsKey) {
    const fs::path h = home->path();
    // The escaped quotes reach the file as backslash and quote, and must be read as plain quotes.
    // In the last case $HOME alone counts as switched off, and the search goes on to the later
    // line.
    const LookupCase cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/Family \\\"Best\\\" Photos\"\n", "Family \"Best\" Photos"},
        {"  XDG_PICTURES_DIR=\"$HOME/Indented\"\n", "Indented"},
        {"XDG_PICTURES_DIRS=\"$HOME/Other\"\n", ""},  // another key that starts the same
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", ""},    // not the file's form
        {"XDG_PICTURES_DIR=\"$HOME\"\nXDG_PICTURES_DIR=\"$HOME/Later\"\n", "Later"},  // switched off, then named
    };
    for (const LookupCase& c : cases) {
        // A case that expects no folder follows cases that name one, so the file has to be
        // replaced each time and read afresh by each lookup.
        home->WriteUserDirs(c.userDirs);
        const auto found = UserDirs::Lookup(UserDirs::kPictures);
        // Lookup tells that no folder is named, while Root hides that behind the default Pictures
        // folder in the home folder.
        if (*c.expected == 0) {
            EXPECT_FALSE(found) << c.userDirs;
            EXPECT_EQ(PictureFolder::Root(), h / "Pictures") << c.userDirs;
            continue;
        }
        const fs::path expected = c.expected[0] == '/' ? fs::path(c.expected) : h / c.expected;
        EXPECT_EQ(found.value_or(""), expected) << c.userDirs;
        EXPECT_EQ(PictureFolder::Root(), expected) << c.userDirs;
    }
    // Only the documents key is set now, so the videos folder falls back to the default name given
    // in the call.
    home->WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(UserDirs::Folder(UserDirs::kDocuments, "Documents"), h / "Dokumente");
    EXPECT_EQ(UserDirs::Folder(UserDirs::kVideos, "Videos"), h / "Videos");
}

TEST_F(PictureFolderTest, FoldersComeFirstThenPicturesNewestFirstAndNothingElse) {
    const fs::path root = home->path() / "Pictures";
    Make(root / "old.jpg", 300);
    Make(root / "new.PNG", 10);
    Make(root / "middle.heic", 100);
    Make(root / "notes.txt", 5);
    Make(root / ".thumbnail.jpg", 1);
    Make(root / "Holiday" / "beach.webp", 50);
    // Creating beach.webp has just changed the folder's own time, so it can be set only after its
    // content is in place.
    fs::last_write_time(root / "Holiday", fs::file_time_type::clock::now() - std::chrono::seconds(40));
    fs::create_directories(root / "Birthday");
    fs::last_write_time(root / "Birthday", fs::file_time_type::clock::now() - std::chrono::seconds(20));
    fs::create_directories(root / ".cache");
    fs::create_symlink(root / "Holiday", root / "Linked");
    fs::last_write_time(root / "Holiday", fs::file_time_type::clock::now() - std::chrono::seconds(40));
    // The pipe has a picture's ending but is no regular file; opening it to look inside could wait
    // for a writer forever.
    ASSERT_EQ(::mkfifo((root / "pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink(root / "gone.jpg", root / "dangling.jpg");

    // new.PNG, 10 s old, is newer than both folders but comes after them, so kind counts before
    // time. Birthday (20 s) precedes Holiday (40 s). The link was made last yet is not first, so
    // its target's time is the one that counts. The upper-case ending is accepted, while the
    // hidden entries, the text file, the pipe and the dangling link are left out.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"folder Birthday", "folder Holiday", "folder Linked", "new.PNG",
                                                     "middle.heic", "old.jpg"}));
    EXPECT_EQ(Names(root / "Holiday"), std::vector<std::string>{"beach.webp"});
    std::string error;
    // An empty list could also be an empty folder; the error naming the path is what tells the two
    // apart.
    EXPECT_TRUE(PictureFolder::List(root / "missing", error).empty());
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(PictureFolderTest, BrowsingStaysInsideThePicturesFolder) {
    // These paths need not exist on the machine that runs the test.
    const fs::path root = "/home/kid/Pictures";
    struct Case {
        const char* folder;
        bool within;
    };
    // Dots are resolved before comparing: Holiday/.. is the root again, but Pictures/.. is its
    // parent. Pictures2 begins with the same letters yet is another folder, so whole path parts
    // have to match.
    for (const Case c : {Case{"/home/kid/Pictures", true}, Case{"/home/kid/Pictures/", true},
                         Case{"/home/kid/Pictures/Holiday/Beach", true}, Case{"/home/kid/Pictures/Holiday/..", true},
                         Case{"/home/kid/Pictures/..", false}, Case{"/home/kid/Pictures2", false},
                         Case{"/home/kid", false}, Case{"/etc", false}, Case{"relative", false}}) {
        EXPECT_EQ(PictureFolder::IsWithin(c.folder, root), c.within) << c.folder;
    }
}
