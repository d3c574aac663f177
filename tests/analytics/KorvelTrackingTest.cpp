/*
 * Checks how analytics events travel from direct sends and screen changes into the queue file and
 * on to an upload. Tests that need uploading call Configure, which writes the settings file and
 * replaces the transport with a function that records request bodies; the others look at the queue
 * or the tracker's state. The tracker is reached through the static KorvelTracking::TD(), so the
 * fixture prepares it rather than owning it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/analytics/AnalyticsConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "screens/support/ScreenTestKit.h"
#include "support/QueueFile.h"

using namespace screentest;

namespace {

const std::string kKey = "4821/9f3c2a7b1e0d4c6f8a5b3e2d1c0f9e8d7a6b5c4d";
const std::string kSecret = "KORVELQMX";
// The .invalid domain is reserved and never resolves, so even a real request could not reach a
// host.
const std::string kEndpoint = "https://collector.invalid/qm/v1";

class KorvelTrackingTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Variables set on the machine running the tests must not configure uploading; only the
        // file written by Configure should.
        for (const char* n : analytics::AnalyticsConfig::kEnvironment) {
            ::unsetenv(n);
        }
    }
    // Deployment settings in the data folder, and a stand-in collector so that nothing goes near the network.
    void Configure() {
        engine::Files::WriteAtomic(
            dataDir / "analytics.json",
            nlohmann::json{{"api_key", kKey}, {"signing_key", kSecret}, {"endpoint", kEndpoint}}.dump());
        KorvelTracking::TD().SetTransport(
            [this](const analytics::UploadRequest& r, const std::atomic<bool>&) {
                std::lock_guard lock(mutex);
                // The body is stored before the 200 is returned, so an event accepted by the
                // collector can already be found here when it leaves the queue.
                bodies.push_back(r.body);
                analytics::UploadResponse ok;
                ok.status = 200;
                return ok;
            },
            analytics::Uploader::Mode::Stepped);
    }
    std::vector<nlohmann::json> Queue() { return ReadQueueFile(KorvelTracking::TD().queueFile()); }
    // The object stays inactive while the component is added, so `m_RunStartup` is already false
    // when the app becomes active.
    QuillmoorComicMakerApp* MakeAppRoot() {
        engine::GameObject* go = engine::GameObject::Create("QuillmoorComicMakerApp");
        go->SetActive(false);
        auto* app = go->AddComponent<QuillmoorComicMakerApp>();
        app->m_RunStartup = false;
        go->SetActive(true);
        return app;
    }

    std::mutex mutex;
    std::vector<std::string> bodies;
};

// Four threads race through the initialisation and a fifth call follows once they have finished.
// The local-queue message must appear exactly once in the log, which shows that neither the race
// nor the repeat ran the setup again.
TEST_F(KorvelTrackingTest, InitialisationSetsTheDatabaseAndTableOnce) {
    engine::Debug::Capture log;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { KorvelTracking::OnRuntimeInitialization(); });
    for (auto& t : threads)
        t.join();
    KorvelTracking::OnRuntimeInitialization();
    EXPECT_TRUE(KorvelTracking::IsInitialized());
    EXPECT_EQ(KorvelTracking::TD().defaultDatabase(), "qm_comic_maker");
    EXPECT_EQ(KorvelTracking::TD().defaultTable(), "all_events_live");
    EXPECT_TRUE(KorvelTracking::TD().loggingEnabled());
    size_t once = 0, debug = 0;
    for (const auto& e : log.entries()) {
        // Each comparison adds 0 or 1, so the totals count matching log entries.
        once += e.message == "Analytics events are kept in the local queue only.";
        debug += e.message.find("InitializeApiEndpoint") != std::string::npos;
    }
    EXPECT_EQ(once, 1u);
    EXPECT_EQ(debug, 0u) << "no leftover debug line";
    // Configure was not called, so there are no settings to upload with.
    EXPECT_FALSE(KorvelTracking::TD().uploadConfigured());
}

// Without Configure the event stays in the queue, where the single record can be checked for its
// destination, its own properties and the added context.
TEST_F(KorvelTrackingTest, AnEventGoesToTheAppsDatabaseAndTableWithItsAutomaticFields) {
    KorvelTracking::OnEventSend(KorvelEvent{{"event_name", "scan"}, {"marker_id", 7}, {"status", "complete"}});
    auto q = Queue();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]["database"], "qm_comic_maker");
    EXPECT_EQ(q[0]["table"], "all_events_live");
    EXPECT_EQ(q[0]["properties"]["marker_id"], 7);
    for (const char* key : {"installation_id", "device_model", "app_version", "locale"}) {
        EXPECT_TRUE(q[0]["context"].contains(key)) << key;
    }
}

TEST_F(KorvelTrackingTest, ANavigationEventLandsInTheQueueAndNoSecretReachesTheLog) {
    engine::Debug::Capture log;
    Configure();
    MakeAppRoot();
    MakeManager(false);
    Frame(3);
    ShowAndSettle(A);
    ShowAndSettle(B);

    // Uploaded events leave the queue, and one may be on its way: look at both, by record id.
    std::map<uint64_t, nlohmann::json> byId;
    // Keying by record id counts an event once even if it is found both in the queue and in an
    // upload, and the map hands the events back in ascending id order.
    auto collect = [&byId](const nlohmann::json& record) {
        if (record["properties"]["event_name"] == "navigation")
            byId[record["id"].get<uint64_t>()] = record["properties"];
    };
    // The queue is read before the bodies. An event uploaded between the two reads was already
    // seen here, whereas the opposite order could miss it in both places.
    for (const auto& r : Queue())
        collect(r);
    {
        std::lock_guard lock(mutex);
        for (const auto& body : bodies) {
            const nlohmann::json sent = nlohmann::json::parse(body);
            for (const auto& r : sent["events"])
                collect(r);
        }
    }
    std::vector<nlohmann::json> navigation;
    for (const auto& [id, props] : byId)
        navigation.push_back(props);
    ASSERT_EQ(navigation.size(), 2u);
    const auto& second = navigation[1];
    std::vector<std::string> keys;
    for (auto it = second.begin(); it != second.end(); ++it)
        keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    // Compares the whole set of keys, so an extra field fails as surely as a missing one.
    EXPECT_EQ(keys, (std::vector<std::string>{"event_name", "location_from", "location_to", "time_spent"}));
    EXPECT_EQ(second["location_from"], "SCREEN_A");
    EXPECT_EQ(second["location_to"], "SCREEN_B");
    EXPECT_GT(second["time_spent"].get<double>(), 0.0);

    Frame(2);
    const std::string text = log.Text();
    for (const std::string& secret : {kKey, kSecret, kEndpoint, std::string("collector.invalid")}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // An empty capture would pass every check in the loop above, so one expected line has to be
    // present.
    EXPECT_NE(text.find("Analytics: queued event \"navigation\""), std::string::npos) << "the log was captured";
}

// Searches the raw line instead of a parsed record, because nlohmann::json sorts object keys by
// default and would hide the order in which they were written.
TEST_F(KorvelTrackingTest, NavigationKeysAreWrittenInTheirOrder) {
    MakeAppRoot();
    MakeManager(false);
    ShowAndSettle(A);
    auto text = engine::Files::ReadText(KorvelTracking::TD().queueFile());
    ASSERT_TRUE(text);
    const std::string line = text->substr(0, text->find('\n'));
    const size_t a = line.find("\"event_name\""), b = line.find("\"location_from\""), c = line.find("\"location_to\""),
                 d = line.find("\"time_spent\"");
    // Checking the last position is enough: npos is the largest size_t, so if any earlier key were
    // missing, one of the comparisons below would fail.
    ASSERT_NE(d, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
}

// The test never requests an upload itself, so StepUpload has work to do only because sending the
// event asked for it. The accepted event must then be gone from the queue and present in the one
// recorded body.
TEST_F(KorvelTrackingTest, WithKeysEveryEventAsksForAnUpload) {
    Configure();
    KorvelTracking::OnEventSend(KorvelEvent{{"event_name", "save_to_camera"}, {"download_size_mb", 1.5}});
    ASSERT_TRUE(KorvelTracking::TD().StepUpload());
    Frame();
    EXPECT_EQ(KorvelTracking::TD().queuedCount(), 0u);
    ASSERT_EQ(bodies.size(), 1u);
    auto body = nlohmann::json::parse(bodies[0]);
    EXPECT_EQ(body["events"][0]["properties"]["event_name"], "save_to_camera");
}

}  // namespace
