// The marker tools and scans end to end: pictures written by comic-tool are what the scanner recognises.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/UnlockStateFile.h"
#include "platform/ar/TagDetector.h"
#include "platform/engine/Files.h"
#include "platform/graphics/PngCodec.h"

namespace fs = std::filesystem;

namespace {

// The status stays -1 when the program could not be started or did not exit normally, so a check
// for 0, 1 or 2 cannot pass by accident.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the command through the shell and collects its standard output to the end before asking for
// the status; closing the pipe earlier could cut the program off while it still writes. Error
// output is captured only if the command itself redirects it.
ToolRun RunProgram(const std::string& cmd) {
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

// The arguments reach the shell as they are, so callers quote their paths. Error output is joined
// in because the tests look for the tool's messages in one string.
ToolRun RunTool(const std::string& args) {
    return RunProgram("'" + std::string(QCM_BINARY_DIR) + "/comic-tool' " + args + " 2>&1");
}

// The marker ids the scanner finds in a PNG file.
std::set<int> Scan(const fs::path& png, int* width = nullptr) {
    auto bytes = engine::Files::ReadAll(png);
    graphics::DecodedImage image;
    std::string error;
    // An unreadable picture gives the same empty set as one without markers, and `width` is left
    // as the caller had it.
    if (!bytes || !graphics::PngCodec::Decode(*bytes, image, error))
        return {};
    if (width)
        *width = image.width;
    camera::CameraFrame frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.pixels.resize(image.pixels.size());
    for (int y = 0; y < image.height; ++y)  // decoded rows come from the bottom, camera rows from the top
        for (int x = 0; x < image.width; ++x) {
            // The row is flipped here: in a picture 720 high, camera row 0 takes decoded row 719.
            // Without this the scanner would be shown an upside-down mirror image of the marker.
            const auto& px = image.pixels[static_cast<size_t>((image.height - 1 - y) * image.width + x)];
            // Packed as opaque alpha, red, green, blue from the high byte down, so pure red
            // becomes 0xffff0000.
            frame.pixels[static_cast<size_t>(y * image.width + x)] =
                0xff000000u | (uint32_t{px.r} << 16) | (uint32_t{px.g} << 8) | px.b;
        }
    ar::TagDetector detector;
    // A set folds repeated sightings of one id together, and comparing it whole also fails the
    // test if a wrong id turns up beside the right one.
    std::set<int> ids;
    for (const auto& d : detector.Detect(frame))
        ids.insert(d.id);
    return ids;
}

// Gives each test an empty folder to work in. The process id in its name keeps test programs
// running at the same time apart; tests within one process reuse the name, which works because
// TearDown removes the folder.
class MarkerTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qcm-e2e-marker-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code the removal reports trouble instead of throwing, so a failed clean-up
        // does not fail the test.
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

    // Here the marker is part of a larger scene and turned by 40 degrees, so the scanner has to
    // find it rather than be handed it flat and filling the picture.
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
    // Status 2 goes with the usage text, status 1 with a message about the particular request. The
    // tag36h11 family has 587 codes numbered from 0, so 587 is the first number past its end.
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

namespace {

// The headless app with its camera showing a picture of a toy's marker, as a child holds it up at arm's length.
class ScanRun : public MarkerTool {
protected:
    // Runs `script` with the camera showing `marker`; `env` goes in front of the command.
    ToolRun Run(int marker, const std::string& script, const std::string& env = "") {
        // The picture is drawn once per marker and reused by later runs in the same test.
        const fs::path picture = dir / ("marker" + std::to_string(marker) + ".png");
        if (!fs::exists(picture)) {
            ToolRun drawn =
                RunTool("marker " + std::to_string(marker) + " '" + picture.string() + "' --scene 1280x720 --angle 25");
            EXPECT_EQ(drawn.status, 0) << drawn.output;
        }
        // The stream is a temporary, closed at the end of this statement, so the script is fully
        // on disk before the app starts.
        std::ofstream(dir / "script.txt") << script;
        // The data folder is relative to the test's folder, so a second run in one test starts
        // from what the first one saved. `env` stands after the && so that it applies to the app
        // and not to cd.
        return RunProgram("cd '" + dir.string() + "' && " + env + " '" + std::string(QCM_BINARY_DIR) +
                          "/comic-maker' --headless --data-dir data --camera 'file:" + picture.string() +
                          "' --script script.txt 2>&1");
    }
    // The base class has to go first: it sets `dir` and creates the folder that the paths below
    // build on.
    void SetUp() override {
        MarkerTool::SetUp();
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "settings.txt") << "i\tFirstOpened\t1\n";  // the welcome hint was seen
    }
    // A unit absent from the file is a failure of its own, so expecting false cannot pass merely
    // because the entry is missing.
    bool Unlocked(const char* unit) {
        for (const SaveData& r : UnlockStateFile::Read(dir / "data" / "qmccs.dat"))
            if (r.name == unit)
                return r.isunlocked;
        ADD_FAILURE() << unit << " is not in the unlock-state file";
        return false;
    }
};

// Adjacent literals join into one C string; tests wrap it in std::string before adding their own
// steps with +.
const char* const kOpenScan =
    "wait screen Screen_MainMenu 20\n"
    "tap **/BTN_UnlockRewards\n"
    "wait screen Screen_UnlockReward\n";

}  // namespace

// The script taps the three rewards in turn. The hint goes after the first, the close button is
// still missing after the second, and only after the third is it tapped, which then leads back to
// scanning.
TEST_F(ScanRun, ScanningAToyShowsItsRewardAndUnlocksIt) {
    ToolRun r = Run(1, std::string(kOpenScan) +
                           "expect screen Popup_FTUEScan\n"
                           "wait screen Popup_ScanReward 5\n"
                           "expect text **/TXT_BlockName Bramblebot\n"
                           "expect active **/POPUP_ScanReward(Clone)/BTN_FTUE\n"
                           "expect missing **/POPUP_ScanReward(Clone)/PNL_Window/BTN_Close\n"
                           "tap **/BTN_StoryReward\n"
                           "wait 0.5s\n"
                           "expect missing **/POPUP_ScanReward(Clone)/BTN_FTUE\n"
                           "tap **/BTN_SoundReward\n"
                           "wait 0.5s\n"
                           "expect missing **/POPUP_ScanReward(Clone)/PNL_Window/BTN_Close\n"
                           "tap **/BTN_StickerReward\n"
                           "wait 0.5s\n"
                           "tap **/POPUP_ScanReward(Clone)/PNL_Window/BTN_Close\n"
                           "wait 1s\n"
                           "expect missing **/POPUP_ScanReward(Clone)\n"
                           "expect screen Screen_UnlockReward\n"
                           "expect active **/PNL_Instructions\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Scan: marker 1 detected."), std::string::npos) << r.output;
    // Unit names count from 0 and markers from 1, so marker 1 unlocks UnlockName0; UnlockName1
    // shows that its neighbour was left alone.
    EXPECT_TRUE(Unlocked("UnlockName0"));
    EXPECT_FALSE(Unlocked("UnlockName1"));
}

TEST_F(ScanRun, AnUnreleasedToysMarkerDoesNothing) {
    // A copy of the content in which the toy with marker 6 comes out in 2038.
    const fs::path content = dir / "content";
    // The date is edited in a copy, which the app is pointed to through QCM_CONTENT_DIR, so the
    // content the other tests use stays unchanged.
    fs::copy(QCM_CONTENT_DIR, content, fs::copy_options::recursive);
    auto units = engine::Files::ReadText(content / "catalogues" / "unlockables.json");
    ASSERT_TRUE(units);
    // The comma is part of the search text so that an index such as 60 cannot match.
    const size_t unit = units->find("\"emblemIndex\": 6,");
    ASSERT_NE(unit, std::string::npos);
    // Searching from the toy's index finds the first date after it, which relies on the date
    // following the index within the same entry.
    const size_t date = units->find("\"unlockEpochTime\": \"", unit);
    // The replaced stretch runs from the key up to the next comma, which itself stays, so the new
    // text brings its own closing quote and the JSON remains valid.
    units->replace(date, units->find(',', date) - date, "\"unlockEpochTime\": \"January_19_2038\"");
    ASSERT_TRUE(engine::Files::WriteAtomic(content / "catalogues" / "unlockables.json", *units));

    ToolRun r = Run(6,
                    std::string(kOpenScan) +
                        "wait 3s\n"
                        "expect missing **/POPUP_ScanReward(Clone)\n"
                        "expect screen Screen_UnlockReward\n"
                        "expect active **/PNL_Instructions\n",
                    "QCM_CONTENT_DIR='" + content.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    // This line proves the marker was recognised; without it, the missing popup could just mean
    // that the camera saw nothing.
    EXPECT_NE(r.output.find("Scan: marker 6 detected."), std::string::npos) << "seen, but not a toy yet";
    EXPECT_FALSE(Unlocked("UnlockName5"));
}

TEST_F(ScanRun, GalleryShowsTheThreeStates) {
    // Yesterday's scan of Pip (marker 2), then today's scan of Bramblebot (marker 1) and a look at the gallery.
    const std::string scanAndClose = std::string(kOpenScan) +
                                     "wait screen Popup_ScanReward 5\n"
                                     "tap **/BTN_StoryReward\n"
                                     "tap **/BTN_SoundReward\n"
                                     "tap **/BTN_StickerReward\n"
                                     "wait 0.5s\n"
                                     "tap **/POPUP_ScanReward(Clone)/PNL_Window/BTN_Close\n"
                                     "wait 1s\n";
    ToolRun first = Run(2, scanAndClose);
    ASSERT_EQ(first.status, 0) << first.output;
    // The second start finds Pip already unlocked in the shared data folder. The gallery should
    // then mark UnlockName0 as new, show UnlockName1 with neither badge nor lock, and keep
    // UnlockName2 locked; tapping that one opens the reward popup with its locked panel.
    ToolRun r = Run(1, scanAndClose +
                           "key escape\n"
                           "wait screen Screen_MainMenu\n"
                           "tap **/BTN_Gallery\n"
                           "wait screen Screen_UnlockGallery\n"
                           "wait 0.5s\n"
                           "expect active **/BTN_UnlockName0/PNL_Scale/IMG_New\n"
                           "expect missing **/BTN_UnlockName0/PNL_Scale/IMG_Lock\n"
                           "expect missing **/BTN_UnlockName1/PNL_Scale/IMG_New\n"
                           "expect missing **/BTN_UnlockName1/PNL_Scale/IMG_Lock\n"
                           "expect active **/BTN_UnlockName2/PNL_Scale/IMG_Lock\n"
                           "tap **/BTN_UnlockName2\n"
                           "wait screen Popup_ScanReward\n"
                           "expect active **/POPUP_ScanReward(Clone)/PNL_Window/PNL_Locked\n"
                           "tap **/BTN_LockedOkay\n"
                           "wait 1s\n"
                           "expect screen Screen_UnlockGallery\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // Both must be set at the end: the second run has to add its unlock without losing the one
    // saved before.
    EXPECT_TRUE(Unlocked("UnlockName0"));
    EXPECT_TRUE(Unlocked("UnlockName1"));
}
