// Whole-app runs: the real comic-maker binary on the headless host, driven by scripts.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output;
};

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
    // everything it printed.
    RunResult Run(const std::string& script, const std::string& extra = "") {
        std::string scriptArg;
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            scriptArg = "--script script.txt ";
        }
        std::string cmd = "cd '" + dir.string() + "' && '" + std::string(QCM_BINARY_DIR) +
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
        return r;
    }

    fs::path dir;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(AppRun, ColdStartShowsTheTitleThenHandsOverToTheMainScene) {
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "startup.txt"));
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
    RunResult r = Run("wait 3s\nexpect active QuillmoorComicMakerApp\nexpect missing SCREEN_Loading\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "data" / "qmccs.dat.bad"));
    EXPECT_GT(fs::file_size(dir / "data" / "qmccs.dat"), 100u) << "a fresh unlock-state file was written";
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
        RunResult r = Run(c.script, c.extra);
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(AppRun, AFailedExpectationNamesTheStepAndFailsTheRun) {
    RunResult r = Run("wait 2\nexpect active Nowhere/At/All\nwait 5\n");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("line 2 (expect active Nowhere/At/All)"), std::string::npos) << r.output;
}

}  // namespace
