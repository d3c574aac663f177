// comic-tool dump and pack on the three kinds of file: dump prints the documented JSON, pack of that JSON gives
// the same file back, and bad input fails with a message that says what and where.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/graphics/PngCodec.h"
#include "platform/serialization/NrbfTestBytes.h"

namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind: its exit code, and whatever it printed to the pipe that
// the test reads.
struct ToolRun {
    int status;
    std::string output;
};

// Runs the built comic-tool through the shell, as a user would, and looks only at its exit code,
// its messages and the files it leaves. Put and Read move bytes between the test and a scratch
// folder that lasts for one test.
class ComicTool : public ::testing::Test {
protected:
    void SetUp() override {
        tool = fs::path(QCM_BINARY_DIR) / "comic-tool";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a tool that was not
        // built gives this message instead of a row of shell errors.
        ASSERT_TRUE(fs::exists(tool)) << "build the comic-tool target first";
        // The process id keeps test processes that run side by side in one build folder out of
        // each other's files.
        dir = fs::path(QCM_BINARY_DIR) / ("comic_tool_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments reach the shell unquoted, so the paths in them must hold no spaces or shell
    // characters.
    ToolRun Tool(const std::string& args, const fs::path& stdoutFile = {}) {
        std::string cmd = tool.string() + " " + args;
        // Without a file, errors are merged into the pipe so that tests can search them. With one,
        // the shell redirects stdout first and stderr follows it there, so the returned output is
        // empty.
        cmd += stdoutFile.empty() ? " 2>&1" : " > " + stdoutFile.string() + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        size_t n;
        // The pipe is read to its end before pclose: a tool with more output than the pipe holds
        // would otherwise never get to finish writing.
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        int status = ::pclose(p);
        // pclose returns a wait status and not an exit code: on Linux, exit 1 arrives as 256. A
        // command ended by a signal has no exit code and gives -1, which no test expects.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    fs::path Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path path = dir / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the path is handed to a tool run.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    static std::vector<uint8_t> Read(const fs::path& path) {
        // A file that cannot be opened reads as an empty vector, so comparing it with expected
        // bytes fails without a crash.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path tool;
    fs::path dir;
};

// Sends each fixture through dump and then pack and compares bytes. The dumps stay in the folder,
// and the second half of the test reads them to check how single values are printed.
TEST_F(ComicTool, DumpAndPackGiveBackEachFile) {
    struct Case {
        const char* fixture;
        const char* fileName;
    };
    for (Case c : {Case{"comic.hex", "comic_5.data"}, Case{"comic_list.hex", "comics.dat"},
                   Case{"unlock_state.hex", "qmccs.dat"}}) {
        auto bytes = nrbftest::LoadHex(c.fixture);
        // Stale bytes after the end record are not part of the file's content.
        auto stale = bytes;
        // Only the copy gets the extra bytes. The packed file is compared with the untouched
        // original, so a dump that carried them along would fail.
        stale.insert(stale.end(), {0x0B, 0x00, 0x42});
        fs::path file = Put(c.fileName, stale);
        fs::path json = dir / (std::string(c.fileName) + ".json");
        ASSERT_EQ(Tool("dump " + file.string(), json).status, 0) << c.fixture;
        // The packed file keeps the name of its source, which pack may go by, and therefore needs
        // a folder of its own.
        fs::create_directories(dir / "packed");
        fs::path packed = dir / "packed" / c.fileName;
        ToolRun pack = Tool("pack " + json.string() + " " + packed.string());
        ASSERT_EQ(pack.status, 0) << pack.output;
        EXPECT_EQ(Read(packed), bytes) << c.fixture;
    }
    auto comic = nlohmann::json::parse(std::ifstream(dir / "comic_5.data.json"));
    EXPECT_EQ(comic["layouts"], nlohmann::json::parse("[99, 2]"));
    EXPECT_EQ(comic["layoutThumbnails"], nlohmann::json::parse(R"([null, "AQI="])"));
    EXPECT_EQ(comic["panelList"][0]["pixels"], "iVBORw==");
    // An empty photo and an absent one are different values: the first is an empty string, the
    // second null. Mixing them up would change the packed bytes.
    EXPECT_EQ(comic["panelList"][1]["pixels"], "");
    EXPECT_TRUE(comic["panelList"][2]["pixels"].is_null());
    // The text is UTF-8, with é as the two bytes C3 A9. The hex escape ends at the exclamation
    // mark, which is no hex digit.
    EXPECT_EQ(comic["panelList"][1]["narrationList"][0]["text"], "H\xC3\xA9!");
    EXPECT_EQ(comic["panelList"][0]["stickerList"][0]["rotation"], 90.0);
    // A negative number can be a proper value here: pack accepted this -1 above, while the
    // enumeration test below has -99999 refused.
    EXPECT_EQ(comic["backgroundMusic"], -1);
    EXPECT_EQ(comic["coverData"]["storyName"], "My Comic");
    EXPECT_FALSE(comic.contains("timeStarted"));
    auto list = nlohmann::json::parse(std::ifstream(dir / "comics.dat.json"));
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(list[1]["image"], "iVBO");
    auto unlocks = nlohmann::json::parse(std::ifstream(dir / "qmccs.dat.json"));
    // nlohmann::json compares objects by key and value, so the order in which the fields are
    // printed does not matter.
    EXPECT_EQ(unlocks[2], nlohmann::json::parse(R"({"unlock": -1, "name": "UnlockNameTest", "isunlocked": true})"));
}

// An empty array has no fields that would tell its kind, so pack has to take it from the output
// name (qmccs.dat) or from --kind.
TEST_F(ComicTool, EmptyArraysFollowTheOutputNameOrKind) {
    std::ofstream(dir / "empty.json") << "[]";
    ASSERT_EQ(Tool("pack " + (dir / "empty.json").string() + " " + (dir / "qmccs.dat").string()).status, 0);
    ASSERT_EQ(Tool("pack " + (dir / "empty.json").string() + " " + (dir / "x.dat").string() + " --kind list").status,
              0);
    EXPECT_NE(Tool("dump " + (dir / "qmccs.dat").string()).output.find("[]"), std::string::npos);
    auto unlocks = Read(dir / "qmccs.dat");
    auto list = Read(dir / "x.dat");
    EXPECT_NE(unlocks, list);  // one is a list of SaveData, the other of ComicFileData
}

// Starts from a dump that packs, spoils one value at a time, and expects exit code 1, a message
// with the field's path, and no output file.
TEST_F(ComicTool, PackRefusesValuesOutsideTheirEnumerationNamingTheField) {
    fs::path json = dir / "comic.json";
    ASSERT_EQ(Tool("dump " + Put("comic_5.data", nrbftest::LoadHex("comic.hex")).string(), json).status, 0);
    const auto good = nlohmann::json::parse(std::ifstream(json));
    struct Case {
        // The JSON pointer says where to put the bad value. The message spells the same place in
        // the tool's own way: /layouts/0 becomes comic.layouts[0].
        nlohmann::json::json_pointer at;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {"/backgroundMusic"_json_pointer, -99999, "comic.backgroundMusic: -99999 is not a value of EComicMusic"},
        {"/colorSet"_json_pointer, 16, "comic.colorSet: 16 is not a value of EColors"},
        {"/layouts/0"_json_pointer, 98, "comic.layouts[0]: 98 is not a value of EComicLayouts"},
        {"/panelList/0/filter"_json_pointer, 9, "comic.panelList[0].filter: 9 is not a value of EFilter"},
        {"/panelList/0/soundEffect"_json_pointer, -1,
         "comic.panelList[0].soundEffect: -1 is not a value of EPanelSound"},
        {"/coverData/storyStarterIndex"_json_pointer, 31,
         "comic.coverData.storyStarterIndex: 31 is not a value of EPremadeStory"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a message can only come from the one value changed
        // here.
        auto bad = good;
        bad[c.at] = c.value;
        std::ofstream(dir / "bad.json") << bad.dump();
        ToolRun r = Tool("pack " + (dir / "bad.json").string() + " " + (dir / "out.data").string());
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // The cases share one output name, so a file left behind by one of them would fail the
        // later ones as well.
        EXPECT_FALSE(fs::exists(dir / "out.data"));
    }
}

TEST_F(ComicTool, BadInputFailsClearly) {
    auto bytes = nrbftest::LoadHex("comic.hex");
    // This cuts the stream only while the fixture is longer than 300 bytes; a shorter one would be
    // padded with zeros instead.
    bytes.resize(300);
    ToolRun cut = Tool("dump " + Put("cut.data", bytes).string());
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.output.find("comic-tool dump: "), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("cut.data: stream ends inside"), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("byte offset"), std::string::npos) << cut.output;

    ToolRun missing = Tool("dump " + (dir / "nothing.data").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot open"), std::string::npos) << missing.output;

    // Opening a FIFO for reading waits for a writer, and there is none here. The tool has to look
    // at the kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.data").c_str(), 0644), 0);
    ToolRun pipe = Tool("dump " + (dir / "pipe.data").string());
    EXPECT_EQ(pipe.status, 1);
    EXPECT_NE(pipe.output.find("pipe.data is a named pipe (FIFO), not a regular file"), std::string::npos)
        << pipe.output;

    // The field name is misspelt on purpose: it must be reported with the index of its entry, not
    // silently dropped.
    std::ofstream(dir / "typo.json") << R"([{"unlock": 1, "nmae": "UnlockName0", "isunlocked": true}])";
    ToolRun typo = Tool("pack " + (dir / "typo.json").string() + " " + (dir / "out.dat").string());
    EXPECT_EQ(typo.status, 1);
    EXPECT_NE(typo.output.find("JSON unlock state[0]: unknown field \"nmae\""), std::string::npos) << typo.output;
    EXPECT_FALSE(fs::exists(dir / "out.dat"));

    std::ofstream(dir / "broken.json") << R"({"panelList": [)";
    ToolRun broken = Tool("pack " + (dir / "broken.json").string() + " " + (dir / "out.dat").string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("is not valid JSON"), std::string::npos) << broken.output;

    std::ofstream(dir / "badbase64.json")
        << R"([{"id": 1, "image": "abc$", "storyName": null, "fileName": null, "storyStarter": false,
               "storyStarterIndex": 0, "isDraft": true}])";
    // The position counts from 0, so the dollar sign in "abc$" is at 3. The output name is the
    // same as in the typo case, yet the message speaks of a comic list: the kind of a filled array
    // comes from its fields.
    ToolRun b64 = Tool("pack " + (dir / "badbase64.json").string() + " " + (dir / "out.dat").string());
    EXPECT_EQ(b64.status, 1);
    EXPECT_NE(b64.output.find("comic list[0].image: invalid base64 character at position 3"), std::string::npos)
        << b64.output;
}

}  // namespace

namespace {

// The hand-written comic fixture with its 4-byte photo replaced by a real PNG of one colour.
std::vector<uint8_t> ComicWithPhoto(std::vector<uint8_t> png) {
    std::vector<uint8_t> bytes = nrbftest::LoadHex("comic.hex");
    // The search covers the bytes in front of the photo as well as the photo, so header, length
    // and contents are replaced together.
    const std::vector<uint8_t> photo{0x0F, 0x17, 0, 0, 0, 4, 0, 0, 0, 0x02, 0x89, 0x50, 0x4E, 0x47};
    auto at = std::search(bytes.begin(), bytes.end(), photo.begin(), photo.end());
    EXPECT_NE(at, bytes.end());
    const uint32_t n = static_cast<uint32_t>(png.size());
    // The first five bytes stay as they were and only the length and contents change. The length
    // goes in low byte first: 300 is written as 2C 01 00 00.
    std::vector<uint8_t> record{0x0F, 0x17, 0, 0, 0, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24),
                                2};
    record.insert(record.end(), png.begin(), png.end());
    // erase invalidates the old iterator and returns one at the gap, which is where the new record
    // has to go.
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(photo.size()));
    bytes.insert(at, record.begin(), record.end());
    return bytes;
}

// Draws the cover through the tool and samples the PNG with loose limits, so small changes in
// filtering or letter shapes do not break it.
TEST_F(ComicTool, PageDrawsTheComicsPhotoAndTitle) {
    std::vector<engine::Color32> magenta(64 * 36, engine::Color32(200, 30, 160, 255));
    const fs::path comic =
        Put("comic_5.data", ComicWithPhoto(graphics::PngCodec::Encode(magenta.data(), 64, 36, false)));
    const fs::path out = dir / "cover.png";
    ToolRun run = Tool("page " + comic.string() + " 0 " + out.string() + " --size 430x615");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("page 0 of 2 (Cover), 430 x 615"), std::string::npos) << run.output;
    graphics::DecodedImage page;
    std::string error;
    ASSERT_TRUE(graphics::PngCodec::Decode(Read(out), page, error)) << error;
    ASSERT_EQ(page.width, 430);
    ASSERT_EQ(page.height, 615);
    // Row 0 of the decoded picture is the bottom one, so a height counted from the top is turned
    // round: 0 from the top is row 614.
    auto pixel = [&](int x, int yFromTop) { return page.pixels[static_cast<size_t>(614 - yFromTop) * 430 + x]; };
    // The photo fills the cover panel, warmed by the panel's filter; the title is written in the banner.
    const engine::Color32 photo = pixel(100, 450);
    EXPECT_GT(photo.r, 150);
    EXPECT_LT(photo.g, 90);
    // Counts dark pixels in a field of 190 x 35, that is 6650 pixels, inside the banner. More than
    // 300 of them means that letters were drawn there.
    int ink = 0;
    for (int x = 120; x < 310; ++x) {
        for (int y = 50; y < 85; ++y)
            ink += pixel(x, y).r < 80 && pixel(x, y).g < 80 ? 1 : 0;
    }
    EXPECT_GT(ink, 300) << "the title \"My Comic\" in dark letters";

    // Pages count from 0, so a comic of two pages has no page 2 and the run fails with 1. A size
    // that cannot be parsed is a mistake in the command line and gives 2.
    EXPECT_EQ(Tool("page " + comic.string() + " 2 " + out.string()).status, 1);
    EXPECT_EQ(Tool("page " + comic.string() + " 1 " + out.string() + " --size 10by20").status, 2);
    // A well-formed file of another kind must be refused too, with its name in the message.
    const fs::path notComic = Put("list.dat", nrbftest::LoadHex("comic_list.hex"));
    ToolRun bad = Tool("page " + notComic.string() + " 0 " + out.string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("list.dat"), std::string::npos) << bad.output;
}

}  // namespace
