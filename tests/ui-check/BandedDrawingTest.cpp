// Every screenshot route, run by the real app once drawing on one thread and once on four (bands of rows, and only
// the rows that changed): each screenshot comes out the same, byte for byte. The app writes its PNGs the same way
// every time, so equal files are equal pixels; where two differ, FFmpeg decodes both and counts the pixels.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui-check/Routes.h"

namespace {

namespace fs = std::filesystem;

const std::string kSize = "1920x1080";

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Pixels that differ between two PNGs of the same size, decoded by FFmpeg; -1 when either cannot be read.
long DifferentPixels(const fs::path& a, const fs::path& b) {
    auto raw = [](const fs::path& png) {
        const fs::path out = fs::path(png).concat(".rgba");
        const std::string cmd = "ffmpeg -v error -y -i " + Quoted(png) + " -f rawvideo -pix_fmt rgba " + Quoted(out);
        std::string bytes;
        if (std::system(cmd.c_str()) == 0)
            bytes = routes::ReadFile(out);
        return bytes;
    };
    const std::string pa = raw(a), pb = raw(b);
    if (pa.empty() || pa.size() != pb.size())
        return -1;
    long n = 0;
    for (size_t i = 0; i < pa.size(); i += 4)
        n += pa.compare(i, 4, pb, i, 4) != 0;
    return n;
}

class BandedDrawing : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qcm-bands-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the route headless with that many drawing threads in a folder of its own; returns the folder.
    fs::path RunRoute(const std::string& script, int threads, int attempt) {
        const fs::path run = dir / ("threads-" + std::to_string(threads) + "-" + std::to_string(attempt));
        fs::create_directories(run / "data");
        fs::create_directories(run / "home");
        // A route's home folder holds what the route's "home" folder of the source tree holds.
        if (const std::string folder = routes::Header(script, "home"); !folder.empty())
            fs::copy(routes::kRoutes / ".." / ".." / ".." / folder, run / "home", fs::copy_options::recursive);
        EXPECT_TRUE(routes::Pack(script, run / "data"));
        std::string args = routes::Header(script, "args");
        if (args.empty())
            args = "--camera synthetic";
        if (const std::string marker = routes::Header(script, "marker"); !marker.empty()) {
            const fs::path picture = run / "marker.png";
            EXPECT_EQ(routes::ComicTool("marker " + marker + " " + Quoted(picture) + " --scene 1280x720 --angle 25"),
                      0);
            args = "--camera file:" + picture.string();
        }
        std::ofstream(run / "script.txt") << script << "\nquit\n";
        const std::string cmd = "cd " + Quoted(run) + " && HOME=" + Quoted(run / "home") +
                                " XDG_CONFIG_HOME= LC_ALL=C.UTF-8 QCM_RENDER_THREADS=" + std::to_string(threads) +
                                " timeout 300 '" + std::string(QCM_BINARY_DIR) +
                                "/comic-maker' --headless --data-dir data --script script.txt --size " + kSize + " " +
                                args + " > log.txt 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << GetParam() << " on " << threads << " thread(s) did not end well:\n"
            << routes::ReadFile(run / "log.txt");
        return run;
    }

    fs::path dir;
};

// The screenshots of the four-thread run that differ from the one-thread run's, each with how many pixels differ.
std::vector<std::string> Differences(const fs::path& one, const fs::path& four, int& compared) {
    std::vector<std::string> differences;
    compared = 0;
    for (const auto& entry : fs::directory_iterator(one)) {
        const fs::path shot = entry.path();
        if (shot.extension() != ".png" || shot.filename() == "marker.png")
            continue;
        const fs::path other = four / shot.filename();
        if (!fs::exists(other))
            differences.push_back(shot.filename().string() + " was taken on one thread only");
        else if (routes::ReadFile(shot) != routes::ReadFile(other))
            differences.push_back(shot.filename().string() + ": " + std::to_string(DifferentPixels(shot, other)) +
                                  " pixels differ between one and four threads");
        ++compared;
    }
    return differences;
}

TEST_P(BandedDrawing, FourThreadsDrawWhatOneDraws) {
#if defined(__SANITIZE_ADDRESS__)
    // A comparison of pictures, which the sanitizer cannot make more exact; the ScreenFit runs of the same routes
    // already draw in bands under it.
    GTEST_SKIP() << "pictures are compared in the build without sanitizers";
#endif
    const std::string script = routes::ReadFile(routes::kRoutes / (GetParam() + ".txt"));
    int compared = 0;
    std::vector<std::string> differences = Differences(RunRoute(script, 1, 1), RunRoute(script, 4, 1), compared);
    // Thumbnails made on worker threads may come a frame later on a busy machine (or under a sanitizer), so a pair
    // of runs that differ runs once more: a band drawn wrongly differs every time.
    if (!differences.empty())
        differences = Differences(RunRoute(script, 1, 2), RunRoute(script, 4, 2), compared);
    for (const std::string& difference : differences)
        ADD_FAILURE() << GetParam() << "/" << difference;
    EXPECT_GT(compared, 0) << GetParam() << " took no screenshot";
}

std::vector<std::string> RouteNames() {
    std::vector<std::string> names;
    for (const fs::path& file : routes::Files())
        names.push_back(file.stem().string());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Routes, BandedDrawing, ::testing::ValuesIn(RouteNames()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
