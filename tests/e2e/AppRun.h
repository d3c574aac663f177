#pragma once
// The harness of the whole-app runs: the real comic-maker binary on the headless host in a fresh folder, driven
// by a script; a run fails on any error the app logs that the test does not name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/TemporaryHome.h"

namespace e2e {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;
};

// What the app logs today because the parts it hands over to are still to come. Each goes from this list when it
// lands; the main menu and the comic manager have.
inline const std::vector<std::string> kScreensStillMissing = {};

inline std::vector<std::string> With(std::vector<std::string> errors, std::initializer_list<std::string> more) {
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
        std::string cmd = "cd '" + dir.string() + "' && " + shellPrefix + "timeout 300 '" +
                          std::string(QCM_BINARY_DIR) + "/comic-maker' --headless --data-dir data " + scriptArg +
                          extra + " 2>&1";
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
            // A sanitizer's report (a data race under ThreadSanitizer) fails the run, whatever its exit status.
            const bool sanitizer =
                line.find("Sanitizer: ") != std::string::npos &&
                (line.find("WARNING: ") != std::string::npos || line.find("ERROR: ") != std::string::npos);
            EXPECT_FALSE(sanitizer) << "the run reported: " << line;
            if (line.rfind("error: ", 0) != 0 && line.rfind("exception: ", 0) != 0)
                continue;
            bool named = false;
            for (const std::string& e : expected)
                named = named || line.find(e) != std::string::npos;
            EXPECT_TRUE(named) << "the run logged an error the test does not expect: " << line;
        }
    }

    fs::path dir;
    // Shell commands run before the app, in its shell ("ulimit -f 200 && "), for runs under limits.
    std::string shellPrefix;
};

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What `comic-tool dump` prints for one of the app's files, written beside it as "<name>.json"; empty when the tool
// fails.
inline std::string DumpFile(const fs::path& file) {
    const fs::path json = fs::path(file).concat(".json");
    const std::string cmd =
        "'" + std::string(QCM_BINARY_DIR) + "/comic-tool' dump '" + file.string() + "' > '" + json.string() + "'";
    return std::system(cmd.c_str()) == 0 ? ReadFile(json) : std::string();
}

}  // namespace e2e
