#pragma once
// Runs one of the built programs (comic-maker, comic-tool) as a user would, from a fresh folder of its own, and
// keeps its exit status and everything it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tooltest {

namespace fs = std::filesystem;

struct ProgramResult {
    int status = -1;
    std::string output;
};

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("qcm-tools-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // `program` is "comic-maker" or "comic-tool"; `args` are given to the shell as they stand, in `dir`, with
    // `environment` ("NAME=value ...") added.
    ProgramResult Run(const std::string& program, const std::string& args, const std::string& environment = "") const {
        const std::string cmd = "cd '" + dir.string() + "' && " + environment + " timeout 120 '" +
                                std::string(QCM_BINARY_DIR) + "/" + program + "' " + args + " 2>&1";
        ProgramResult r;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p)
            return r;
        std::array<char, 4096> buf{};
        while (size_t n = std::fread(buf.data(), 1, buf.size(), p))
            r.output.append(buf.data(), n);
        const int status = ::pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    // A small saved comic of two pages, "comic.data" in `dir`, made by comic-tool from the test data's JSON.
    void PackComic() const {
        const fs::path json = fs::path(QCM_TEST_DATA_DIR) / "e2e" / "lists" / "comic_1.json";
        ASSERT_EQ(Run("comic-tool", "pack '" + json.string() + "' comic.data").status, 0);
    }

    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

}  // namespace tooltest
