// The marker tools and scans end to end: pictures written by comic-tool are what the scanner recognises.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/ar/TagDetector.h"
#include "platform/engine/Files.h"
#include "platform/graphics/PngCodec.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun RunTool(const std::string& args) {
    const std::string cmd = "'" + std::string(QCM_BINARY_DIR) + "/comic-tool' " + args + " 2>&1";
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The marker ids the scanner finds in a PNG file.
std::set<int> Scan(const fs::path& png, int* width = nullptr) {
    auto bytes = engine::Files::ReadAll(png);
    graphics::DecodedImage image;
    std::string error;
    if (!bytes || !graphics::PngCodec::Decode(*bytes, image, error))
        return {};
    if (width)
        *width = image.width;
    ar::CameraFrame frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.rgba.resize(image.pixels.size() * 4);
    for (int y = 0; y < image.height; ++y)  // decoded rows come from the bottom, camera rows from the top
        for (int x = 0; x < image.width; ++x) {
            const auto& px = image.pixels[static_cast<size_t>((image.height - 1 - y) * image.width + x)];
            uint8_t* out = &frame.rgba[static_cast<size_t>((y * image.width + x) * 4)];
            out[0] = px.r, out[1] = px.g, out[2] = px.b, out[3] = 255;
        }
    ar::TagDetector detector;
    std::set<int> ids;
    for (const auto& d : detector.Detect(frame))
        ids.insert(d.id);
    return ids;
}

class MarkerTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qcm-e2e-marker-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

}  // namespace

TEST_F(MarkerTool, PicturesItWritesAreRecognised) {
    ToolRun flat = RunTool("marker 12 '" + (dir / "flat.png").string() + "' --size 400");
    ASSERT_EQ(flat.status, 0) << flat.output;
    int width = 0;
    EXPECT_EQ(Scan(dir / "flat.png", &width), std::set<int>{12});
    EXPECT_EQ(width, 400);

    ToolRun seen = RunTool("marker 27 '" + (dir / "seen.png").string() + "' --scene 1280x720 --angle 40");
    ASSERT_EQ(seen.status, 0) << seen.output;
    EXPECT_EQ(Scan(dir / "seen.png", &width), std::set<int>{27});
    EXPECT_EQ(width, 1280);
}

TEST_F(MarkerTool, BadRequestsFailClearly) {
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const std::string out = "'" + (dir / "m.png").string() + "'";
    engine::Files::WriteAtomic(dir / "file", std::string_view("not a folder"));
    const Case cases[] = {
        {"marker 587 " + out, 1, "not a tag36h11 code"},
        {"marker twelve " + out, 2, "usage"},
        {"marker 3 " + out + " --size 4", 1, "pixels wide"},
        {"marker 3 " + out + " --scene 10x10", 2, "usage"},
        {"marker 3 " + out + " --angle", 2, "usage"},
        {"marker 3 '" + (dir / "file" / "m.png").string() + "'", 1, "cannot write"},  // under a plain file
    };
    for (const Case& c : cases) {
        ToolRun r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    ToolRun unknown = RunTool("marker 400 " + out);
    EXPECT_EQ(unknown.status, 0) << "a code no toy carries is still drawn";
    EXPECT_NE(unknown.output.find("no toy carries marker 400"), std::string::npos);
}
