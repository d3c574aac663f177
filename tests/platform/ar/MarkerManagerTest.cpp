/*
 * Runs the marker SDK without a real camera and checks what reaches its listeners. The fixture
 * writes a small database, starts the SDK on a still picture source and records each reported id.
 * A test then swaps the picture, runs a frame, waits for the worker thread and has the results
 * delivered on its own thread. Plain tests below it check the visibility filter and the database
 * loader alone, and the last one replaces the still source with the app's camera feed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/ar/ArCamera.h"
#include "platform/ar/ArSdk.h"
#include "platform/ar/CameraFeed.h"
#include "platform/ar/MarkerDatabase.h"
#include "platform/ar/MarkerManager.h"
#include "platform/ar/MarkerPicture.h"
#include "platform/ar/StillFrameSource.h"
#include "platform/ar/VisibilityFilter.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/Files.h"
#include "platform/engine/Time.h"
#include "platform/graphics/PngCodec.h"
#include "support/EngineTest.h"

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anyone loads it. Binary mode keeps the \r\n of some cases as written.
    std::ofstream(file, std::ios::binary) << text;
}

class FakeFocus : public ar::IFocusControl {
public:
    // Refusing exactly one mode lets a test tell an unsupported mode from a source that has no
    // focus control.
    bool SupportsFocusMode(ar::FocusMode mode) const override { return mode != ar::FocusMode::Macro; }
    bool SetFocusMode(ar::FocusMode mode) override {
        // Records what really reached the device, so a mode filtered out beforehand leaves no
        // entry.
        modes.push_back(mode);
        return true;
    }
    std::vector<ar::FocusMode> modes;
};

class FocusingSource : public ar::StillFrameSource {
public:
    // Points into this object, so the pointer is good only while the source lives.
    ar::IFocusControl* FocusControl() override { return &focus; }
    FakeFocus focus;
};

// The SDK started on a still picture, with a database that accepts markers 4 and 8; the host runs 0.1 s frames.
class MarkerManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both files must be written before Start, which is given their folder and common name.
        // They list the same ids, so 4 and 8 are both accepted.
        WriteFile(dataDir / "Toys.xml",
                  "<MarkerDatabase family=\"tag36h11\"><Marker id=\"4\"/><Marker id=\"8\"/></MarkerDatabase>");
        WriteFile(dataDir / "Toys.dat", "QCMMARKERS 1\nfamily tag36h11\n4\n8\n");
        source = std::make_shared<FocusingSource>();
        ar::ArSdk::Start({dataDir, "Toys", source, {}});
        markers = ar::ArSdk::GetMarkerManager();
        // A fatal failure in SetUp skips the test body, which would otherwise call through a null
        // pointer.
        ASSERT_NE(markers, nullptr);
        markers->RegisterDetectionCallback(ar::MarkerManager::DetectionCallback::Untargeted(
            [this](const ar::MarkerTarget& t) { reported.push_back(static_cast<int>(t.instanceId.NumericValue)); }));
    }

    // Shows the markers for one frame and lets the worker finish, so the next frame delivers.
    void Show(const std::vector<ar::MarkerPose>& poses) {
        // Poses for Show are in a 640 x 480 picture, not the 1280 x 720 of the camera test at the
        // end.
        source->SetFrame(ar::MarkerPicture::Compose(640, 480, poses));
        Frame();
        // Without this wait a result could come a frame later, and the frame counts in the tests
        // would depend on thread timing.
        markers->WaitForWorker();
        markers->DeliverResults();
    }
    // At 0.1 s a frame, 10 frames stand for one second.
    void ShowFor(const std::vector<ar::MarkerPose>& poses, int frames) {
        for (int i = 0; i < frames; ++i)
            Show(poses);
    }

    std::shared_ptr<FocusingSource> source;
    // Not owned here; it comes from the SDK, and a second Start must leave it the same.
    ar::MarkerManager* markers = nullptr;
    // Keeps order and repeats and is not cleared between steps, so each check compares the whole
    // history so far.
    std::vector<int> reported;
};

// Centres at 320, 480 and 160 put the three side by side, so they can share a picture. Ids 4 and 8
// are in the fixture's database and 5 is not.
const ar::MarkerPose kToy{4, 320, 240, 160, 0, 0};
const ar::MarkerPose kOtherToy{8, 480, 240, 120, 20, 0};
const ar::MarkerPose kUnknown{5, 160, 240, 120, 0, 0};

TEST_F(MarkerManagerTest, MarkerInViewIsReportedOnceAndAgainAfterHalfASecondAway) {
    ShowFor({kToy}, 10);
    EXPECT_EQ(reported, std::vector<int>{4});
    ShowFor({}, 3);  // away for 0.3 s: still the same sighting
    ShowFor({kToy}, 3);
    EXPECT_EQ(reported, std::vector<int>{4});
    ShowFor({}, 6);  // away for 0.6 s
    // Four frames, yet each marker adds one entry: 4 because its absence passed half a second, 8
    // because it is new.
    ShowFor({kToy, kOtherToy}, 4);
    EXPECT_EQ(reported, (std::vector<int>{4, 4, 8}));
}

TEST_F(MarkerManagerTest, StartingAgainKeepsTheRunningTracker) {
    ShowFor({kToy}, 2);
    // Offers a different source on purpose. The pointer checks below show that the running manager
    // and its source both stay.
    ar::ArSdk::Start({dataDir, "Toys", std::make_shared<ar::StillFrameSource>(), {}});
    EXPECT_EQ(ar::ArSdk::GetMarkerManager(), markers);
    EXPECT_EQ(ar::ArSdk::GetCamera()->frameSource(), source.get());
    ShowFor({kToy}, 2);
    EXPECT_EQ(reported, std::vector<int>{4}) << "still the same sighting, heard by the same callback";
}

TEST_F(MarkerManagerTest, MarkersOutsideTheDatabaseAreNeverReported) {
    ShowFor({kUnknown}, 3);
    EXPECT_TRUE(reported.empty());
    // Adding a listed marker shows that the silence before came from the id and not from a stalled
    // tracker.
    ShowFor({kUnknown, kToy}, 2);
    EXPECT_EQ(reported, std::vector<int>{4});
}

TEST_F(MarkerManagerTest, UnregisteredOrDestroyedCallbacksHearNothing) {
    auto* owner = engine::GameObject::Create("Listener");
    std::vector<int> heard;
    auto cb = ar::MarkerManager::DetectionCallback::Lambda(
        [&heard](const ar::MarkerTarget& t) { heard.push_back(static_cast<int>(t.instanceId.NumericValue)); }, owner);
    // The same callback object is used to register and unregister. Its owner stays alive, so only
    // the unregistering can silence it.
    markers->RegisterDetectionCallback(cb);
    markers->UnregisterDetectionCallback(cb);
    auto* second = engine::GameObject::Create("Second");
    markers->RegisterDetectionCallback(ar::MarkerManager::DetectionCallback::Lambda(
        [&heard](const ar::MarkerTarget&) { heard.push_back(-1); }, second));
    // Destroys the owner at once, before the next frame, while its callback is still registered.
    engine::Object::DestroyImmediate(second);
    ShowFor({kToy}, 2);
    EXPECT_TRUE(heard.empty());
    // Proves the marker was delivered at all; otherwise an empty heard would show nothing.
    EXPECT_EQ(reported, std::vector<int>{4});
}

TEST_F(MarkerManagerTest, FocusModesReachTheDeviceControlsWhereItHasThem) {
    EXPECT_TRUE(ar::ArSdk::SetFocusMode(ar::FocusMode::ContinuousAuto));
    EXPECT_FALSE(ar::ArSdk::SetFocusMode(ar::FocusMode::Macro));
    // Macro was refused before it got to the device, so the last mode recorded is still the
    // earlier one.
    EXPECT_EQ(source->focus.modes.back(), ar::FocusMode::ContinuousAuto);
    // The camera keeps the mode last asked for, even though the device refused it.
    EXPECT_EQ(ar::ArSdk::GetCamera()->focusMode(), ar::FocusMode::Macro);

    ar::ArSdk::SetFrameSource(std::make_shared<ar::StillFrameSource>());  // a source without focus controls
    EXPECT_FALSE(ar::ArSdk::SetFocusMode(ar::FocusMode::TriggerAuto));
}

TEST_F(MarkerManagerTest, BackgroundShowsTheNewestPictureUpright) {
    ar::ArCamera* camera = ar::ArSdk::GetCamera();
    camera::CameraFrame frame = ar::MarkerPicture::Compose(64, 32, {});
    frame.pixels[0] = 0xffff0000u;  // top-left pixel red
    source->SetFrame(frame);
    Frame();
    EXPECT_EQ(camera->backgroundTexture(), nullptr) << "nothing is uploaded while the background is hidden";
    camera->SetBackgroundVisible(true);
    // No frame runs between showing the background and this check, so the texture must come from
    // the picture already received.
    ASSERT_NE(camera->backgroundTexture(), nullptr);
    EXPECT_EQ(camera->backgroundTexture()->width(), 64);
    EXPECT_EQ(camera->backgroundTexture()->height(), 32);
    EXPECT_EQ(camera->backgroundTexture()->surface().row(0)[0], 0xffff0000u) << "the top-left pixel stays top-left";
}

TEST(VisibilityFilter, ReportsAMarkerWhenItComesIntoView) {
    // Time is passed in with each step, so the half second needs no waiting. The third member
    // lists only the ids that count as newly seen.
    struct Step {
        double time;
        std::vector<int> seen;
        std::vector<int> reported;
    };
    const Step steps[] = {
        {0.0, {3}, {3}},       {0.1, {3}, {}}, {0.2, {}, {}},      // one blurred picture
        {0.3, {3, 3}, {}},     {0.4, {}, {}},  {0.9, {}, {}},      // away from 0.4 to 0.9
        {1.0, {3, 7}, {3, 7}}, {1.1, {7}, {}}, {1.2, {3, 7}, {}},  // 3 away for 0.1 s only
    };
    ar::VisibilityFilter filter;
    for (const Step& s : steps)
        EXPECT_EQ(filter.Update(s.seen, s.time), s.reported) << "at " << s.time;
    EXPECT_TRUE(filter.IsVisible(7));
    filter.Reset();
    // Marker 7 was last seen at 1.2, so without the reset its return at 1.3 would be the same
    // sighting and give an empty list.
    EXPECT_EQ(filter.Update({7}, 1.3), std::vector<int>{7});
}

TEST(MarkerDatabase, AcceptsOnlyTheIdsBothFilesList) {
    // The process id in the name keeps test runs side by side from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("qcm-ardb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        const char* xml;  // nullptr: the file is missing
        const char* list;
        std::set<int> ids;
        // True in each case of this table; a load without errors is checked on the shipped
        // database below.
        bool problems;
    };
    const char* xml =
        "<MarkerDatabase family=\"tag36h11\"><Marker id=\"1\"/><Marker id=\"2\"/>"
        "<Marker id=\"600\"/></MarkerDatabase>";
    // With both files present only shared ids count: 1, 2, 600 against 2, 3 leaves 2. A missing
    // file leaves the other to decide alone, but a damaged list accepts nothing. A bad line costs
    // only itself, so 5 survives "five".
    const Case cases[] = {
        {"both agree", xml, "QCMMARKERS 1\r\n# toys\nfamily tag36h11\n1\n2\n", {1, 2}, true},  // 600 is no code
        {"lists differ", xml, "QCMMARKERS 1\nfamily tag36h11\n2\n3\n", {2}, true},
        {"list missing", xml, nullptr, {1, 2}, true},
        {"list damaged", xml, "garbage\n1\n2\n3\n", {}, true},
        {"xml of another family",
         "<MarkerDatabase family=\"tag16h5\"><Marker id=\"1\"/></MarkerDatabase>",
         "QCMMARKERS 1\nfamily tag36h11\n1\n",
         {},
         true},
        {"both missing", nullptr, nullptr, {}, true},
        {"bad line", nullptr, "QCMMARKERS 1\n5\nfive\n", {5}, true},
    };
    for (const Case& c : cases) {
        // Old files must go first, or a case with a missing file would load the one left by the
        // case before. Removing a file that isn't there is no error.
        std::filesystem::remove(dir / "Db.xml");
        std::filesystem::remove(dir / "Db.dat");
        if (c.xml)
            WriteFile(dir / "Db.xml", c.xml);
        if (c.list)
            WriteFile(dir / "Db.dat", c.list);
        ar::MarkerDatabase db = ar::MarkerDatabase::Load(dir, "Db");
        EXPECT_EQ(db.ids(), c.ids) << c.what;
        EXPECT_EQ(!db.errors().empty(), c.problems) << c.what;
    }
    std::filesystem::remove_all(dir);
}

TEST(MarkerDatabase, ShippedDatabaseListsTheToys) {
    ar::MarkerDatabase db =
        ar::MarkerDatabase::Load(std::filesystem::path(QCM_CONTENT_DIR) / "markers", "QuillmoorComicStudio");
    EXPECT_TRUE(db.errors().empty());
    EXPECT_EQ(db.ids().size(), 39u);
    // Checking the ends catches ids shifted by one: 0 to 38 would also make 39.
    EXPECT_TRUE(db.Contains(1) && db.Contains(39) && !db.Contains(0));
}

}  // namespace

namespace {

// The app's camera (here a file camera showing a printed marker) feeds the recognition through CameraFeed.
TEST_F(MarkerManagerTest, TheAppsCameraFeedsTheRecognition) {
    const camera::CameraFrame picture = ar::MarkerPicture::Compose(1280, 720, {{8, 600, 380, 200, 30, 0}});
    std::vector<engine::Color32> rows(static_cast<size_t>(1280 * 720));
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            // Fills the rows from the bottom up: the picture's top row, y = 0, goes to row 719,
            // starting at index 920320. The exact comparison below relies on this flip being
            // undone on the way back.
            rows[static_cast<size_t>((719 - y) * 1280 + x)] = picture.At(x, y);
        }
    const auto png = dataDir / "marker.png";
    ASSERT_TRUE(engine::Files::WriteAtomic(png, graphics::PngCodec::Encode(rows.data(), 1280, 720, false)));
    std::string error;
    ASSERT_TRUE(camera::Cameras::Configure("file:" + png.string(), error)) << error;

    auto feed = std::make_shared<ar::CameraFeed>();
    ar::ArSdk::SetFrameSource(feed);
    // DeliverResults is not called here, unlike in Show. The frame after the last wait has to hand
    // over the finished result itself.
    for (int i = 0; i < 3; ++i) {
        Frame();
        markers->WaitForWorker();
    }
    Frame();
    EXPECT_EQ(reported, std::vector<int>{8});
    ASSERT_NE(feed->LatestFrame(), nullptr);
    // An exact match is possible because PNG loses nothing.
    EXPECT_EQ(feed->LatestFrame()->pixels, picture.pixels) << "the picture arrives as it was drawn";
    EXPECT_FALSE(ar::ArSdk::SetFocusMode(ar::FocusMode::ContinuousAuto)) << "a file has no focus to set";
    // The camera choice is shared by the whole process, so it is set back for the tests that run
    // later.
    camera::Cameras::Configure(camera::Cameras::kAuto, error);
}

}  // namespace
