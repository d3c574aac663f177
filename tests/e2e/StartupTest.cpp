// Whole-app runs: the real comic-maker binary on the headless host, driven by scripts.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output;
};

// What the app logs today because the screens it hands over to are still to come (the main menu and the comic
// manager). Each goes from this list when its screen lands.
const std::vector<std::string> kScreensStillMissing = {"no template for 'Screen_MainMenu'",
                                                       "no template is registered at 'ComicManager'"};

std::vector<std::string> With(std::vector<std::string> errors, std::initializer_list<std::string> more) {
    errors.insert(errors.end(), more);
    return errors;
}

class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("qcm-e2e-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the app headless in `dir` with the script's text (none: no script); returns its exit status and
    // everything it printed. Every error or exception the app logs must contain one of `expectedErrors`, else the
    // test fails.
    RunResult Run(const std::string& script, const std::vector<std::string>& expectedErrors,
                  const std::string& extra = "") {
        std::string scriptArg;
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            scriptArg = "--script script.txt ";
        }
        // `timeout` only ends a run that hangs (the faults this harness exists to catch); no test waits on it.
        std::string cmd = "cd '" + dir.string() + "' && timeout 300 '" + std::string(QCM_BINARY_DIR) +
                          "/comic-maker' --headless --data-dir data " + scriptArg + extra + " 2>&1";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            return r;
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), p))
            r.output.append(buf.data(), n);
        int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        CheckErrors(r.output, expectedErrors);
        return r;
    }

    static void CheckErrors(const std::string& output, const std::vector<std::string>& expected) {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("error: ", 0) != 0 && line.rfind("exception: ", 0) != 0)
                continue;
            bool named = false;
            for (const std::string& e : expected)
                named = named || line.find(e) != std::string::npos;
            EXPECT_TRUE(named) << "the run logged an error the test does not expect: " << line;
        }
    }

    fs::path dir;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(AppRun, ColdStartShowsTheTitleThenHandsOverToTheMainScene) {
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "startup.txt"), kScreensStillMissing);
    ASSERT_EQ(r.status, 0) << r.output;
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
    EXPECT_TRUE(fs::exists(dir / "data" / "qmccs.dat.bad"));
    EXPECT_GT(fs::file_size(dir / "data" / "qmccs.dat"), 100u) << "a fresh unlock-state file was written";
}

TEST_F(AppRun, NamedPipesInTheDataFolderNeitherHangNorStopTheStart) {
    fs::create_directories(dir / "data" / "analytics");
    for (const char* name : {"qmccs.dat", "settings.txt", "analytics.json", "analytics/queue.jsonl"})
        ASSERT_EQ(::mkfifo((dir / "data" / name).c_str(), 0644), 0) << name;
    RunResult r = Run("wait 3s\nexpect active QuillmoorComicMakerApp\n",
                      With(kScreensStillMissing, {"The unlock-state file cannot be read"}));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("qmccs.dat is a named pipe (FIFO), not a regular file"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_fifo(dir / "data" / "qmccs.dat.bad"));
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "qmccs.dat"));
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "analytics" / "queue.jsonl"));
}

TEST_F(AppRun, ASecondCopyOnTheSameDataFolderSaysSoAndStops) {
    fs::create_directories(dir / "data");
    int fd = ::open((dir / "data" / "comic-maker.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // the first copy
    RunResult r = Run("wait 1s\n", {});
    ::close(fd);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("another copy of the app is already using the data folder"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "data" / "qmccs.dat"));
}

TEST_F(AppRun, TemporaryFilesLeftByACrashAreRemovedAtStart) {
    fs::create_directories(dir / "data" / "analytics");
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
    EXPECT_NONFATAL_FAILURE(CheckErrors("warning: fine\nerror: something broke\n", {}), "something broke");
    EXPECT_NONFATAL_FAILURE(CheckErrors("exception: thrown\n", {"other"}), "does not expect");
    CheckErrors("error: the known one\nwarning: other\n", {"known one"});
}

TEST_F(AppRun, QuittingWithTextOnScreenExitsCleanly) {
    struct Case {
        const char* name;
        std::string script, extra;
    };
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
