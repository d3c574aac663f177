/*
 * Drives the analytics SDK from end to end against a fake collector: events go into a queue file,
 * an upload takes them as a signed batch, and the collector's status decides whether they leave
 * the queue. A typical upload test configures the SDK, adds events, calls UploadEvents, steps the
 * transfer by hand and then runs a frame so that the answer is applied. The fixture works on the
 * shared SDK object, so TearDown resets it before the next test. Back-off is crossed by running
 * frames, not by sleeping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/Hmac.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "support/EngineTest.h"
#include "support/QueueFile.h"

using analytics::AnalyticsSdk;
using analytics::EventProperties;
using analytics::UploadRequest;
using analytics::UploadResponse;

namespace {

const std::string kKey = "1234/0123456789abcdef0123456789abcdef01234567";
const std::string kSecret = "QWERTYUIO";
const std::string kEndpoint = "https://collector.invalid/v1/events";

// A stand-in for the collector. The uploader runs in stepped mode, so a request reaches it only when the test
// steps the upload, on the test's thread; nothing goes near the network or another thread.
struct FakeCollector {
    // Copies in order of arrival, so a test can still read URL, headers and body after the
    // transfer has ended.
    std::vector<UploadRequest> requests;
    // Read when a request is sent, not when Transport() is called, so a test may change it between
    // two attempts.
    long status = 200;

    // The returned function captures this, so the collector must outlive the SDK's use of it. The
    // abort flag goes unread because the answer is immediate.
    analytics::Uploader::Transport Transport() {
        return [this](const UploadRequest& r, const std::atomic<bool>&) {
            requests.push_back(r);
            UploadResponse resp;
            resp.status = status;
            return resp;
        };
    }
    int calls() const { return static_cast<int>(requests.size()); }
};

class AnalyticsSdkTest : public EngineTest {
protected:
    AnalyticsSdk& sdk = AnalyticsSdk::Shared();

    void SetUp() override {
        EngineTest::SetUp();
        sdk.SetTransport(collector.Transport(), analytics::Uploader::Mode::Stepped);
    }
    // Kept out of SetUp because some tests need an SDK that has no keys and no endpoint yet.
    void Configure() {
        sdk.SetApiKey(kKey);
        sdk.SetSigningKey(kSecret);
        sdk.InitializeApiEndpoint(kEndpoint);
    }
    void TearDown() override {
        // Reset comes first, while the base fixture is still set up and the collector behind the
        // transport still exists.
        sdk.Reset();
        EngineTest::TearDown();
    }
    // The collector answers the batch on its way, and the next frame takes the answer back.
    void Deliver() {
        // StepUpload runs the transport on this thread and gives false when nothing was submitted.
        // A failed ASSERT here leaves Deliver only; the calling test goes on.
        ASSERT_TRUE(sdk.StepUpload()) << "no batch was on its way";
        Frame();
    }
    // Reads the file itself, while queuedCount() asks the SDK, so a test can check that both
    // agree.
    std::vector<nlohmann::json> QueueLines() { return ReadQueueFile(sdk.queueFile()); }

    FakeCollector collector;
};

TEST_F(AnalyticsSdkTest, EventsLandInTheQueueFileWithTheirKeysInOrder) {
    sdk.SetDefaultDatabase("db");
    sdk.SetDefaultTable("tb");
    sdk.EnableAutoAppendInstallationId(true);
    sdk.EnableAutoAppendDeviceModel(true);
    sdk.EnableAutoAppendAppInformation(true);
    sdk.EnableAutoAppendLocaleInformation(true);
    // A fixed clock makes the time exact: 1590969600123 ms is 1590969600 s, midnight UTC on
    // 2020-06-01, plus 123 ms.
    sdk.SetClock([] { return int64_t{1590969600123}; });
    ASSERT_TRUE(sdk.AddEvent(
        "qm", "live",
        EventProperties{{"event_name", "navigation"}, {"count", 3}, {"ratio", 0.1f}, {"big", 2.5}, {"flag", true}}));
    auto lines = QueueLines();
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json rec = lines[0];
    EXPECT_EQ(rec["id"], 1);
    EXPECT_EQ(rec["database"], "qm");
    EXPECT_EQ(rec["table"], "live");
    EXPECT_EQ(rec["time"], "2020-06-01T00:00:00.123Z");
    // Objects of nlohmann::json sort their keys by name, so insertion order can only be seen by
    // parsing the raw first line as ordered_json.
    const std::string text = *engine::Files::ReadText(sdk.queueFile());
    auto ordered = nlohmann::ordered_json::parse(text.substr(0, text.find('\n')));
    std::vector<std::string> keys;
    for (auto& [k, v] : ordered["properties"].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"event_name", "count", "ratio", "big", "flag"}));
    // The float must be stored in its short form; 0.1f simply widened to double would print as
    // 0.10000000149011612.
    EXPECT_EQ(rec["properties"]["ratio"].dump(), "0.1");
    EXPECT_EQ(rec["properties"]["flag"], true);
    // A copy, because lines is read anew below and this context is compared with that of the
    // second record.
    const nlohmann::json ctx = rec["context"];
    EXPECT_EQ(ctx["installation_id"].get<std::string>().size(), 36u);
    EXPECT_FALSE(ctx["device_model"].get<std::string>().empty());
    EXPECT_EQ(ctx["app_name"], "quillmoor-comic-maker");
    EXPECT_FALSE(ctx["locale"].get<std::string>().empty());
    // The installation id is kept for the next event.
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "second"}});
    lines = QueueLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["context"]["installation_id"], ctx["installation_id"]);
}

TEST_F(AnalyticsSdkTest, WithoutConfigurationNothingIsUploaded) {
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "x"}});
    sdk.UploadEvents();
    Frame(5);
    // In stepped mode the collector sees nothing before a step anyway, so the false result is what
    // shows that no batch was submitted.
    EXPECT_FALSE(sdk.StepUpload());
    EXPECT_EQ(collector.calls(), 0);
    EXPECT_FALSE(sdk.uploadConfigured());
    // An event needs no configuration to be queued; it stays there until an upload is possible.
    EXPECT_EQ(sdk.queuedCount(), 1u);
}

TEST_F(AnalyticsSdkTest, AcceptedEventsLeaveTheQueueAndTheRequestIsSigned) {
    Configure();
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "a"}});
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "b"}});
    // Both events are queued before this call, so they travel in one request.
    sdk.UploadEvents();
    Deliver();
    EXPECT_EQ(sdk.queuedCount(), 0u);
    ASSERT_EQ(collector.requests.size(), 1u);
    const UploadRequest& r = collector.requests[0];
    EXPECT_EQ(r.url, kEndpoint);
    auto body = nlohmann::json::parse(r.body);
    ASSERT_EQ(body["events"].size(), 2u);
    EXPECT_EQ(body["events"][1]["properties"]["event_name"], "b");
    std::string signature, key;
    // Headers are looked up by name, so their order is free; a missing one leaves its string empty
    // and fails the comparison below.
    for (auto& [name, value] : r.headers) {
        if (name == "X-Signature")
            signature = value;
        if (name == "X-Api-Key")
            key = value;
    }
    EXPECT_EQ(key, kKey);
    // The signature covers the body byte for byte as sent. Signing a parsed and rewritten copy
    // could give other bytes and another digest.
    EXPECT_EQ(signature, analytics::Hmac::Sha256Hex(kSecret, r.body));
    EXPECT_TRUE(QueueLines().empty());
}

TEST_F(AnalyticsSdkTest, AnUploadNeverHoldsAFrame) {
    Configure();
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "a"}});
    sdk.UploadEvents();
    // The collector has not answered: frames go on, the event stays queued, a new event is queued too.
    Frame(10);
    EXPECT_TRUE(sdk.uploadInFlight());
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "b"}});
    // Asking again while a batch is out neither starts a second request nor changes the running
    // one; both events still count as queued.
    sdk.UploadEvents();
    EXPECT_EQ(sdk.queuedCount(), 2u);
    // The first answer lets the second event go in a batch of its own.
    Deliver();
    EXPECT_EQ(sdk.queuedCount(), 1u);
    // UploadEvents is not called in between: by the time the first Deliver returns, the batch with
    // "b" must already be on its way.
    Deliver();
    EXPECT_EQ(sdk.queuedCount(), 0u);
    ASSERT_EQ(collector.calls(), 2);
    EXPECT_EQ(nlohmann::json::parse(collector.requests[1].body)["events"][0]["properties"]["event_name"], "b");
}

TEST_F(AnalyticsSdkTest, AFailedUploadKeepsTheEventsAndTriesAgainAfterItsBackOff) {
    Configure();
    collector.status = 503;
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "a"}});
    sdk.UploadEvents();
    Deliver();
    EXPECT_EQ(sdk.queuedCount(), 1u);
    EXPECT_FALSE(sdk.uploadInFlight());
    // No new attempt during the first back-off (5 s of real time since start-up; frames here are 0.1 s).
    sdk.UploadEvents();
    // 40 frames are 4 s, which with the one in Deliver is still inside the 5 s back-off. The 20
    // frames further down bring the total to about 6 s.
    Frame(40);
    EXPECT_FALSE(sdk.StepUpload());
    collector.status = 200;
    Frame(20);
    // UploadEvents is not called again after the back-off has run out; the waiting event is sent
    // all the same.
    Deliver();
    EXPECT_EQ(sdk.queuedCount(), 0u);
    EXPECT_EQ(collector.calls(), 2);
}

TEST_F(AnalyticsSdkTest, ARefusedBatchIsDropped) {
    Configure();
    // A 503 keeps the events for another attempt, but a 400 removes them from the queue and leaves
    // a warning as the trace.
    collector.status = 400;
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "a"}});
    engine::Debug::Capture log;
    sdk.UploadEvents();
    Deliver();
    EXPECT_EQ(sdk.queuedCount(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "refused"));
}

TEST_F(AnalyticsSdkTest, SessionsGetNewIdsAndLifecycleEvents) {
    sdk.EnableAppLifecycleEvents(true);
    sdk.StartGlobalSession();
    std::string first = sdk.GetGlobalSessionId();
    EXPECT_EQ(first.size(), 36u);
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "a"}});
    // Starting a session while one is open ends the old one first. The file thus holds start, "a",
    // end, start, end: five lines.
    sdk.StartGlobalSession();
    EXPECT_NE(sdk.GetGlobalSessionId(), first);
    sdk.EndGlobalSession();
    EXPECT_TRUE(sdk.GetGlobalSessionId().empty());
    auto lines = QueueLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["properties"]["event_name"], "session_start");
    EXPECT_EQ(lines[1]["session_id"], first);
    EXPECT_EQ(lines[2]["properties"]["event_name"], "session_end");
    EXPECT_EQ(lines[3]["properties"]["event_name"], "session_start");
    EXPECT_EQ(lines[4]["properties"]["event_name"], "session_end");
}

TEST_F(AnalyticsSdkTest, CustomEventsCanBeSwitchedOff) {
    sdk.EnableCustomEvents(false);
    EXPECT_FALSE(sdk.AddEvent("qm", "live", EventProperties{{"event_name", "a"}}));
    EXPECT_EQ(sdk.queuedCount(), 0u);
}

TEST_F(AnalyticsSdkTest, KeysAndEndpointNeverReachTheLog) {
    engine::Debug::Capture log;
    sdk.EnableLogging(true);
    Configure();
    collector.status = 503;
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "a"}});
    sdk.UploadEvents();
    Deliver();
    // Values in the wrong form count as well: whatever is logged about them must not quote them.
    sdk.SetApiKey("not-a-key-secret");
    sdk.InitializeApiEndpoint("http://plain.invalid/");
    const std::string text = log.Text();
    // An empty log would pass all the searches below without proving anything.
    EXPECT_FALSE(text.empty());
    // The bare host names catch a message that shows only part of an endpoint.
    for (const std::string& secret : {kKey, kSecret, kEndpoint, std::string("collector.invalid"),
                                      std::string("not-a-key-secret"), std::string("plain.invalid")}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(AnalyticsSdkTest, AQueueLeftByAnEarlierRunIsUploaded) {
    sdk.AddEvent("qm", "live", EventProperties{{"event_name", "old"}});
    sdk.Reset();  // a new run
    Configure();
    // Installed again after Reset so that the second run talks to the fake collector too. The
    // count of 1 comes before any new AddEvent, so that event was read from the file.
    sdk.SetTransport(collector.Transport(), analytics::Uploader::Mode::Stepped);
    EXPECT_EQ(sdk.queuedCount(), 1u);
    sdk.UploadEvents();
    Deliver();
    EXPECT_EQ(sdk.queuedCount(), 0u);
}

}  // namespace
