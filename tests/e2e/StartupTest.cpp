// Whole-app runs: the real comic-maker binary on the headless host, driven by scripts.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/AppRun.h"

namespace {

using namespace e2e;

TEST_F(AppRun, ColdStartShowsTheTitleThenHandsOverToTheMainScene) {
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "startup.txt"), kScreensStillMissing);
    ASSERT_EQ(r.status, 0) << r.output;
    // The picture lands directly in the run's folder, while the files the app keeps for itself are
    // under data.
    EXPECT_TRUE(fs::exists(dir / "title.png"));
    EXPECT_TRUE(fs::exists(dir / "data" / "qmccs.dat"));
    EXPECT_TRUE(fs::exists(dir / "data" / "markers" / "QuillmoorComicStudio.dat"));
    EXPECT_TRUE(fs::exists(dir / "data" / "markers" / "QuillmoorComicStudio.xml"));
}

TEST_F(AppRun, DamagedDataStillReachesTheMainScene) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "qmccs.dat") << "not a save file at all";
    std::ofstream(dir / "data" / "settings.txt") << "garbage\n";
    RunResult r = Run("wait 3s\nexpect active QuillmoorComicMakerApp\nexpect missing SCREEN_Loading\n",
                      With(kScreensStillMissing, {"The unlock-state file cannot be read"}));
    ASSERT_EQ(r.status, 0) << r.output;
    // The unreadable file must be kept under a new name and a fresh one written in its place. The
    // text put there above is 22 bytes long, so a size over 100 cannot be that text left as it
    // was.
    EXPECT_TRUE(fs::exists(dir / "data" / "qmccs.dat.bad"));
    EXPECT_GT(fs::file_size(dir / "data" / "qmccs.dat"), 100u) << "a fresh unlock-state file was written";
}

TEST_F(AppRun, NamedPipesInTheDataFolderNeitherHangNorStopTheStart) {
    fs::create_directories(dir / "data" / "analytics");
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here. A start that opened one of these names without checking its type would wait
    // forever.
    for (const char* name : {"qmccs.dat", "settings.txt", "analytics.json", "analytics/queue.jsonl"})
        ASSERT_EQ(::mkfifo((dir / "data" / name).c_str(), 0644), 0) << name;
    RunResult r = Run("wait 3s\nexpect active QuillmoorComicMakerApp\n",
                      With(kScreensStillMissing, {"The unlock-state file cannot be read"}));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("qmccs.dat is a named pipe (FIFO), not a regular file"), std::string::npos) << r.output;
    // The pipe itself is moved aside, so the .bad entry is still a FIFO, and a regular file takes
    // over the old name.
    EXPECT_TRUE(fs::is_fifo(dir / "data" / "qmccs.dat.bad"));
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "qmccs.dat"));
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "analytics" / "queue.jsonl"));
}

TEST_F(AppRun, ASecondCopyOnTheSameDataFolderSaysSoAndStops) {
    fs::create_directories(dir / "data");
    // A flock belongs to the open file description, so the app's own open of the same file
    // conflicts with this one. The descriptor has to stay open until Run returns, because closing
    // it releases the lock.
    int fd = ::open((dir / "data" / "comic-maker.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // the first copy
    RunResult r = Run("wait 1s\n", {});
    ::close(fd);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("another copy of the app is already using the data folder"), std::string::npos) << r.output;
    // The refused copy must stop before it writes any state into a folder that another copy is
    // using.
    EXPECT_FALSE(fs::exists(dir / "data" / "qmccs.dat"));
}

TEST_F(AppRun, TemporaryFilesLeftByACrashAreRemovedAtStart) {
    fs::create_directories(dir / "data" / "analytics");
    // The names cover two patterns of temporary file, .qcmtmp- with a suffix and .tmp with digits,
    // and one of them lies in a subfolder. The check below walks the folder recursively and
    // rejects any name containing "tmp".
    for (const char* name : {".comics.dat.qcmtmp-x1Y2z3", "analytics/.queue.jsonl.qcmtmp-AAAAAA", "qmccs.dat.tmp4711"})
        std::ofstream(dir / "data" / name) << "half written";
    RunResult r = Run("wait 3s\nexpect active QuillmoorComicMakerApp\n", kScreensStillMissing);
    ASSERT_EQ(r.status, 0) << r.output;
    for (const auto& e : fs::recursive_directory_iterator(dir / "data")) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find("tmp"), std::string::npos) << name;
    }
}

TEST_F(AppRun, AnErrorTheTestDoesNotNameFailsTheRun) {
    // EXPECT_NONFATAL_FAILURE passes only when its statement produces exactly one failure
    // containing the given text, so the warning line must not be reported as a second one.
    EXPECT_NONFATAL_FAILURE(CheckErrors("warning: fine\nerror: something broke\n", {}), "something broke");
    EXPECT_NONFATAL_FAILURE(CheckErrors("exception: thrown\n", {"other"}), "does not expect");
    // Called directly, so any failure it raises fails this test. A part of the message is enough
    // to name an expected error, and a warning needs no naming.
    CheckErrors("error: the known one\nwarning: other\n", {"known one"});
}

TEST_F(AppRun, QuittingWithTextOnScreenExitsCleanly) {
    struct Case {
        const char* name;
        std::string script, extra;
    };
    // The first case has an empty script and ends through --quit-after. The second has no such
    // option and ends when its script runs out, after it has checked that text is on screen.
    const Case cases[] = {
        {"after a time", "", "--quit-after 0.5"},
        {"at the end of a script",
         "wait 12\nexpect active SCREEN_Loading/PNL_Background/TXT_Percent\nscreenshot text.png\nwait 6\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Run(c.script, kScreensStillMissing, c.extra);
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(AppRun, AFailedExpectationNamesTheStepAndFailsTheRun) {
    RunResult r = Run("wait 2\nexpect active Nowhere/At/All\nwait 5\n", kScreensStillMissing);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("line 2 (expect active Nowhere/At/All)"), std::string::npos) << r.output;
}

}  // namespace
