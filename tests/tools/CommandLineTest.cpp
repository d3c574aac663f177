// Both programs' command lines as a user types them: good ones, bad ones, missing files and folders where files
// belong, each with its exit status (0 done, 1 failed, 2 usage) and a message that names the file and the reason
// once.
#include <sys/stat.h>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Table-driven checks of the two programs: each row holds one command line with the exit status
// and output text it must give. The fixture fills a folder with the files and folders the rows
// name, Check runs the rows in order through Run, and the tests add what a row cannot say, such as
// which files must not exist afterwards. Rows of one test share that folder, so what an earlier
// command wrote is still there for later ones.
struct Case {
    const char* program;
    // Quoted as for a shell: the '' in "--data-dir ''" has to arrive as an empty argument for that
    // row to get its message.
    std::string args;
    int status;
    const char* says;  // in the output; empty: nothing in particular
};

class CommandLines : public tooltest::ProgramRun {
protected:
    // The base SetUp comes first because the steps after it work inside dir. folder.mp4 is a
    // directory whose name passes export's ending check, so that row fails with 1 on the folder
    // itself, while video.txt is refused with 2 for its name.
    void SetUp() override {
        ProgramRun::SetUp();
        PackComic();
        fs::create_directory(dir / "folder");
        fs::create_directory(dir / "folder.mp4");
        Write("file.txt", "a file, not a folder");
        Write("script.txt", "wait 1\nquit\n");
    }

    // EXPECT rather than ASSERT lets the remaining rows run after one fails; the command line and
    // its output are printed to tell which row it was.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const tooltest::ProgramResult r = Run(c.program, c.args);
            EXPECT_EQ(r.status, c.status) << c.program << " " << c.args << "\n" << r.output;
            // An empty `says` is found at position 0, so such a row tests the status alone. It
            // must not be null, since find reads it as a C string.
            EXPECT_NE(r.output.find(c.says), std::string::npos) << c.program << " " << c.args << "\n" << r.output;
        }
    }
};

// Rows that start the program successfully end it with --quit-after or with the quit in
// script.txt; a new row needs one of these too. Sizes are tried just outside the range: 63 is one
// below the smallest side of 64. A malformed option gives 2, but a well-formed one naming a
// missing script gives 1.
TEST_F(CommandLines, ComicMaker) {
    Check({
        {"comic-maker", "--version", 0, "comic-maker 0.1.0\n  cairo "},
        {"comic-maker", "--help", 0, "--data-dir DIR"},
        {"comic-maker", "--headless --data-dir data --quit-after 1", 0, ""},
        {"comic-maker", "--headless --data-dir=data --quit-after=1 --size=640x480 --camera=none", 0, ""},
        {"comic-maker", "--headless --data-dir data --script script.txt", 0, ""},
        {"comic-maker", "--bogus", 2, "comic-maker: The following argument was not expected: --bogus\nusage: "},
        {"comic-maker", "--headless --size 800x600junk", 2, "not '800x600junk'"},
        {"comic-maker", "--headless --size 63x480", 2, "each side from 64 to 8192"},
        {"comic-maker", "--headless --size", 2, "--size"},
        {"comic-maker", "--headless --quit-after soon", 2, "--quit-after"},
        {"comic-maker", "--headless --data-dir ''", 2, "an empty name is not a folder or file"},
        {"comic-maker", "--camera webcam", 2, "--camera takes auto, none, synthetic"},
        {"comic-maker", "--script script.txt", 2, "--script requires --headless"},
        {"comic-maker", "--headless --data-dir data --script missing.txt", 1,
         "the script cannot be read: cannot open missing.txt: No such file or directory"},
        {"comic-maker", "--headless --data-dir data --script folder", 1, "folder is a folder, not a regular file"},
        {"comic-maker", "--headless --data-dir file.txt --quit-after 1", 1, "cannot lock the data folder file.txt"},
    });
}

// Both pack rows must fail, because out.data is checked to be absent at the end; a successful pack
// needs another output name. The 1 in 1x48 is one below export's smallest side of 2.
TEST_F(CommandLines, ComicTool) {
    Check({
        {"comic-tool", "--version", 0, "comic-tool 0.1.0\n"},
        {"comic-tool", "--help", 0, "export"},
        {"comic-tool", "help", 0, "dump"},
        {"comic-tool", "export --help", 0, "usage: comic-tool export [OPTIONS] COMIC_FILE OUT.mp4"},
        {"comic-tool", "", 2, "usage: comic-tool"},
        {"comic-tool", "draw comic.data", 2, "comic-tool: there is no command 'draw'\nusage: comic-tool"},
        {"comic-tool", "dump", 2, "FILE is required"},
        {"comic-tool", "dump comic.data", 0, "\"panelList\""},
        {"comic-tool", "dump missing.data", 1,
         "comic-tool dump: cannot open missing.data: No such file or directory\n"},
        {"comic-tool", "dump folder", 1, "folder is a folder, not a regular file"},
        {"comic-tool", "page comic.data 0 page.png --size=200x286", 0, "page.png: page 0 of 2"},
        {"comic-tool", "page comic.data -1 page.png", 2, "INDEX"},
        {"comic-tool", "page comic.data 0 folder", 1, "folder is a folder"},
        {"comic-tool", "export comic.data video.mp4 --size=64x48", 0, "video.mp4: 64 x 48"},
        {"comic-tool", "export comic.data video.mp4 --size 800x600junk", 2, "not '800x600junk'"},
        {"comic-tool", "export comic.data video.mp4 --size 1x48", 2, "each side from 2 to 4096"},
        {"comic-tool", "export comic.data video.txt", 2, "video.txt does not end in .mp4"},
        {"comic-tool", "export comic.data folder.mp4", 1, "folder.mp4 is a folder"},
        {"comic-tool", "export missing.data video.mp4", 1, "cannot open missing.data: No such file or directory"},
        {"comic-tool", "export comic.data video.mp4 --data-dir missing", 1, "the data folder missing is not a folder"},
        {"comic-tool", "pack missing.json out.data", 1, "cannot open missing.json: No such file or directory"},
        {"comic-tool", "pack comic.data out.data --kind poster", 2, "--kind"},
        {"comic-tool", "sound missing.sfx out.wav", 1, "missing.sfx"},
        {"comic-tool", "marker 27 seen.png --scene=320x240 --angle=30", 0, "seen.png: marker 27, 320 x 240 pixels"},
        {"comic-tool", "marker 27 seen.png --angle 80", 2, "--angle"},
        {"comic-tool", "sheet posters sheet.png", 2, "KIND"},
    });
    // A missing file is named once, with its reason and without a byte offset.
    const tooltest::ProgramResult r = Run("comic-tool", "dump missing.data");
    // First and last occurrence coincide only if the name is not repeated: in the expected message
    // both are at 29, and a second mention would move rfind further on. A missing name would also
    // compare equal, but the dump row above already demands it.
    EXPECT_EQ(r.output.find("missing.data"), r.output.rfind("missing.data")) << r.output;
    EXPECT_EQ(r.output.find("byte offset"), std::string::npos) << r.output;
    // Nothing was made where a command was refused.
    EXPECT_FALSE(fs::exists(dir / "video.txt"));
    EXPECT_FALSE(fs::exists(dir / "out.data"));
    // The refused export must leave the directory in place, not replace it with a video.
    EXPECT_TRUE(fs::is_directory(dir / "folder.mp4"));
}

TEST_F(CommandLines, CheckNamesTheFontPackageThatIsMissing) {
    // A fontconfig that knows no fonts at all, as on a system where the font packages are not installed.
    Write("fonts.conf",
          "<?xml version=\"1.0\"?><fontconfig><cachedir>" + (dir / "cache").string() + "</cachedir></fontconfig>");
    // The third argument sets the environment for this run only. The single quotes keep a path
    // with spaces in one piece.
    const tooltest::ProgramResult none =
        Run("comic-tool", "check", "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "'");
    EXPECT_EQ(none.status, 1) << none.output;
    EXPECT_NE(none.output.find("error: the font Comic Neue (for every text) is missing: install the package "
                               "fonts-comic-neue"),
              std::string::npos)
        << none.output;
    // A second package in the same output shows that the check carries on after the first missing
    // font.
    EXPECT_NE(none.output.find("install the package fonts-nanum"), std::string::npos) << none.output;
    // Without the override the machine's own fonts are used, so they must be installed for this to
    // pass. The status is left unchecked; only the font message matters here.
    const tooltest::ProgramResult all = Run("comic-tool", "check");
    EXPECT_EQ(all.output.find("is missing: install the package"), std::string::npos) << all.output;
}

}  // namespace
