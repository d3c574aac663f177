// comic-tool export and pack write only what they are asked to: a planted link, pipe or folder at the output's
// name is left alone, nothing is written through a planted name, a killed run's working folder goes at the next
// run, the data folder it reads is never written, and a folder the app is using is refused.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "ProgramRun.h"

namespace {

using tooltest::ProgramResult;
namespace fs = std::filesystem;

class ExportFiles : public tooltest::ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        PackComic();
        outside = Write("outside.txt", "a file of the user's");
    }

    ProgramResult Export(const std::string& output, const std::string& more = "") const {
        return Run("comic-tool", "export comic.data '" + output + "' --size 64x48 " + more);
    }

    // Every file below `folder` with its size and a hash of its bytes (links as "-> target").
    static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(e.path(), folder).string();
            if (e.is_symlink())
                files[name] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file())
                files[name] = std::to_string(e.file_size()) + " bytes, hash " +
                              std::to_string(std::hash<std::string>{}(Read(e.path())));
            else
                files[name] = "(folder)";
        }
        return files;
    }

    // Working folders of export runs left in `dir`.
    int WorkingFolders() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().rfind(".comic-tool-export-", 0) == 0;
        return n;
    }

    fs::path outside;
};

TEST_F(ExportFiles, AnOutputNameThatIsNoRegularFileIsLeftAlone) {
    fs::create_symlink(outside, dir / "link.mp4");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp4").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.mp4");
    struct Case {
        const char* output;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"link.mp4", 1, "link.mp4 is a symbolic link, not a regular file; it is left as it is"},
        {"pipe.mp4", 1, "pipe.mp4 is a named pipe (FIFO), not a regular file"},
        {"folder.mp4", 1, "folder.mp4 is a folder"},
        {"no-such-folder/out.mp4", 1, "the folder no-such-folder does not exist"},
        {"video.webm", 2, "video.webm does not end in .mp4"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = Export(c.output);
        EXPECT_EQ(r.status, c.status) << c.output << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    EXPECT_EQ(Read(outside), "a file of the user's");
    EXPECT_TRUE(fs::is_symlink(dir / "link.mp4"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.mp4"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.mp4"));
    EXPECT_FALSE(fs::exists(dir / "no-such-folder")) << "no folder is made unasked";
    EXPECT_FALSE(fs::exists(dir / "video.webm"));
    EXPECT_EQ(WorkingFolders(), 0);
}

TEST_F(ExportFiles, PlantedNamesAreNeverWrittenThroughAndAKilledRunsFolderGoes) {
    // What an earlier version wrote to, planted as links to the user's file and folder.
    fs::create_symlink(outside, dir / "video.mp4.part");
    fs::create_directory(dir / "elsewhere");
    Write("elsewhere/keep.txt", "kept");
    fs::create_directory_symlink(dir / "elsewhere", dir / ".comic-tool-export-Planted");
    // A killed run's working folder, and one that a running export still holds.
    fs::create_directories(dir / ".comic-tool-export-Killed/data");
    Write(".comic-tool-export-Killed/data/comic_1.data", "a copy");
    fs::create_directory(dir / ".comic-tool-export-Runnin");
    const int held = ::open((dir / ".comic-tool-export-Runnin").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Write("video.mp4", "an older video");

    const ProgramResult r = Export("video.mp4");
    ::close(held);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Read(outside), "a file of the user's");
    EXPECT_EQ(fs::read_symlink(dir / "video.mp4.part"), outside);
    EXPECT_EQ(Read(dir / "elsewhere" / "keep.txt"), "kept");
    EXPECT_TRUE(fs::is_symlink(dir / ".comic-tool-export-Planted"));
    EXPECT_FALSE(fs::exists(dir / ".comic-tool-export-Killed"));
    EXPECT_TRUE(fs::exists(dir / ".comic-tool-export-Runnin"));
    EXPECT_EQ(WorkingFolders(), 2) << "the run removed its own working folder";
    // The older video was replaced by a real one.
    const std::string probe = "ffprobe -v error -select_streams v -show_entries stream=codec_name,width -of csv=p=0 '" +
                              (dir / "video.mp4").string() + "' > '" + (dir / "probe.txt").string() + "'";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    EXPECT_EQ(Read(dir / "probe.txt"), "h264,64\n");
}

TEST_F(ExportFiles, TheDataFolderIsOnlyReadAndNeverWhileTheAppUsesIt) {
    fs::create_directory(dir / "data");
    Write("data/settings.txt", "f\tSoundVolume\t0.5\n");
    Write("data/comic-maker.lock", "");
    const auto before = Snapshot(dir / "data");

    ProgramResult r = Export("video.mp4", "--data-dir data");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Snapshot(dir / "data"), before);

    r = Export("data/video.mp4", "--data-dir data");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("is inside the data folder data, which export only reads"), std::string::npos) << r.output;
    EXPECT_EQ(Export("video.mp4", "--data-dir ''").status, 2);

    // The app holds its folder's lock while it runs: export and pack refuse the folder then.
    const int app = ::open((dir / "data" / "comic-maker.lock").c_str(), O_RDWR);
    ASSERT_EQ(::flock(app, LOCK_EX), 0);
    fs::remove(dir / "video.mp4");
    r = Export("video.mp4", "--data-dir data");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the app is using the data folder data; close it first"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "video.mp4"));
    const fs::path list = fs::path(QCM_TEST_DATA_DIR) / "e2e" / "lists" / "comics.json";
    r = Run("comic-tool", "pack '" + list.string() + "' data/comics.dat");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the app is using the data folder data"), std::string::npos) << r.output;
    EXPECT_EQ(Snapshot(dir / "data"), before);
    ::close(app);
    EXPECT_EQ(Run("comic-tool", "pack '" + list.string() + "' data/comics.dat").status, 0);
}

}  // namespace
