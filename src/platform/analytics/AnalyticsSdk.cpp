/*
 * Turns events into JSON records, stores them in the queue and sends them in signed batches, one
 * at a time. AddEvent and the session methods meet in Record, which appends to the queue;
 * UploadEvents marks an upload as wanted, and StartUpload submits a batch. Poll takes the outcome
 * on the main thread, removes or keeps the batch and calls StartUpload again, which continues
 * until the queue is empty. Events leave the queue after an answer has arrived, so an interrupted
 * transfer does not lose them. mRetryAt and mBackoff delay the next attempt after a failure.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <charconv>
#include <ctime>

#include "platform/analytics/AnalyticsConfig.h"
#include "platform/analytics/AnalyticsPump.h"
#include "platform/analytics/CurlTransport.h"
#include "platform/analytics/Hmac.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace analytics {

namespace {

// A float as the shortest decimal that reads back as the same float (0.1f is stored as 0.1).
double FloatForJson(float f) {
    // Widening the float directly would put 0.10000000149011612 into the JSON for 0.1f. Going
    // through the shortest text gives the double 0.1 instead. The buffer is not null-terminated,
    // so the parse is bounded by res.ptr.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), f);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

nlohmann::ordered_json ToJson(const EventValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(x)>;
            // The other types of the variant convert to JSON directly; a float is the one that
            // needs the detour.
            if constexpr (std::is_same_v<T, float>) {
                return FloatForJson(x);
            } else {
                return x;
            }
        },
        v.storage());
}

std::string IsoTime(int64_t millis) {
    // Whole seconds go through the UTC calendar and the remainder becomes the fraction:
    // 1700000000123 gives 2023-11-14T22:13:20.123Z.
    std::time_t secs = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis % 1000));
    return buf;
}

int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

constexpr float kFirstBackoff = 5.0f;
constexpr float kMaxBackoff = 300.0f;

}  // namespace

AnalyticsSdk& AnalyticsSdk::Shared() {
    static AnalyticsSdk sdk;
    // The static initialiser registers the hook once, on the first call, however often Shared is
    // used. The hook resets the same instance rather than replacing it, so references to it stay
    // valid.
    static const bool hooked = (engine::World::AddResetHook([] { Shared().Reset(); }), true);
    (void)hooked;
    return sdk;
}

AnalyticsSdk::AnalyticsSdk() {
    Reset();
}

void AnalyticsSdk::Reset() {
    mUploader.reset();  // ends a running transfer and joins the worker
    mApiKey.clear();
    mSigningKey.clear();
    mEndpoint.clear();
    mDefaultDatabase.clear();
    mDefaultTable.clear();
    mLogging = false;
    mLifecycleEvents = false;
    mCustomEvents = true;
    mAppendInstallationId = mAppendDeviceModel = mAppendAppInfo = mAppendLocale = false;
    mSessionId.clear();
    mSessionStartMillis = 0;
    mFolder.clear();
    mQueue.reset();
    mTransport = {};
    mTransportMode = Uploader::Mode::Thread;
    mClock = {};
    mDevice.reset();
    mInstallationId.clear();
    mInstallationIdTried = false;
    mRetryAt = -1.0f;
    mBackoff = 0.0f;
    mUploadWanted = false;
    mPump = nullptr;
}

void AnalyticsSdk::SetApiKey(std::string key) {
    mApiKey = std::move(key);
    // A malformed key is still stored and merely warned about; uploadConfigured checks it again
    // before each upload. An empty key is accepted silently as "not configured".
    if (!mApiKey.empty() && !AnalyticsConfig::IsValidApiKey(mApiKey)) {
        engine::Debug::LogWarning("The analytics API key is not of the expected form; uploads stay off.");
    }
}

void AnalyticsSdk::SetSigningKey(std::string key) {
    mSigningKey = std::move(key);
    if (!mSigningKey.empty() && !AnalyticsConfig::IsValidSigningKey(mSigningKey)) {
        engine::Debug::LogWarning("The analytics signing key is not of the expected form; uploads stay off.");
    }
}

void AnalyticsSdk::InitializeApiEndpoint(std::string url) {
    mEndpoint = std::move(url);
    if (!mEndpoint.empty() && !AnalyticsConfig::IsValidEndpoint(mEndpoint)) {
        engine::Debug::LogWarning("The analytics endpoint is not an https address; uploads stay off.");
    }
}

bool AnalyticsSdk::uploadConfigured() const {
    return AnalyticsConfig::IsValidApiKey(mApiKey) && AnalyticsConfig::IsValidSigningKey(mSigningKey) &&
           AnalyticsConfig::IsValidEndpoint(mEndpoint);
}

void AnalyticsSdk::SetDataFolder(std::filesystem::path folder) {
    mFolder = std::move(folder);
    // The open queue and the installation id belong to the previous folder. Dropping both makes
    // the next use open the queue and look up the id in the new one.
    mQueue.reset();
    mInstallationId.clear();
    mInstallationIdTried = false;
}

std::filesystem::path AnalyticsSdk::dataFolder() const {
    return mFolder.empty() ? engine::Application::persistentDataPath() / "analytics" : mFolder;
}

EventQueue& AnalyticsSdk::Queue() {
    // Opened on first use, so a folder set before the first event is the one that gets the queue
    // file.
    if (!mQueue) {
        mQueue = std::make_unique<EventQueue>(queueFile());
        mQueue->Open();
    }
    return *mQueue;
}

size_t AnalyticsSdk::queuedCount() {
    return Queue().size();
}

void AnalyticsSdk::SetTransport(Uploader::Transport transport, Uploader::Mode mode) {
    // The uploader holds the transport it was built with, so it must go for the new one to take
    // effect; StartUpload builds the next. A batch it was still sending stays in the queue, since
    // Poll never sees its result.
    mUploader.reset();
    mTransport = std::move(transport);
    mTransportMode = mode;
}

void AnalyticsSdk::Note(const std::string& message) const {
    if (mLogging)
        engine::Debug::Log("Analytics: " + message);
}

bool AnalyticsSdk::AddEvent(const std::string& database, const std::string& table, const EventProperties& properties) {
    // This switch affects the app's own events alone: the session events call Record directly and
    // have their own switch.
    if (!mCustomEvents)
        return false;
    return Record(database, table, properties);
}

bool AnalyticsSdk::Record(const std::string& database, const std::string& table, const EventProperties& properties) {
    const int64_t now = mClock ? mClock() : SystemMillis();
    nlohmann::ordered_json record;
    record["time"] = IsoTime(now);
    record["database"] = database.empty() ? mDefaultDatabase : database;
    record["table"] = table.empty() ? mDefaultTable : table;
    if (!mSessionId.empty())
        record["session_id"] = mSessionId;
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties)
        props[key] = ToJson(value);
    record["properties"] = std::move(props);

    nlohmann::ordered_json context = nlohmann::ordered_json::object();
    if (mAppendInstallationId) {
        if (mInstallationId.empty() && !mInstallationIdTried) {
            mInstallationIdTried = true;  // a folder that cannot keep it is reported once, not with every event
            mInstallationId = DeviceInfo::InstallationId(dataFolder());
        }
        if (!mInstallationId.empty())
            context["installation_id"] = mInstallationId;
    }
    // Collected once, when the first of these three options needs it, and kept for later events
    // until Reset.
    if ((mAppendDeviceModel || mAppendAppInfo || mAppendLocale) && !mDevice) {
        mDevice = std::make_unique<DeviceInfo>(DeviceInfo::Collect());
    }
    if (mAppendDeviceModel) {
        context["device_model"] = mDevice->deviceModel;
        context["os_name"] = mDevice->osName;
        context["os_version"] = mDevice->osVersion;
    }
    if (mAppendAppInfo) {
        context["app_name"] = mDevice->appName;
        context["app_version"] = mDevice->appVersion;
    }
    if (mAppendLocale) {
        context["locale"] = mDevice->locale;
        context["language"] = mDevice->language;
    }
    if (!context.empty())
        record["context"] = std::move(context);

    // An id of 0 means the event was not stored; other ids later tell Remove which events an
    // upload covered.
    const uint64_t id = Queue().Append(std::move(record));
    if (id == 0)
        return false;
    const EventValue* name = properties.Find("event_name");
    std::string label;
    if (name && name->Is<std::string>()) {
        label.append("\"").append(name->As<std::string>()).append("\"");
    } else {
        label.append("#").append(std::to_string(id));
    }
    Note("queued event " + label + ".");
    return true;
}

void AnalyticsSdk::UploadEvents() {
    if (!uploadConfigured())
        return;
    // The wish outlasts a single batch. With 250 events queued, successive polls send 100, 100 and
    // 50, and the empty Peek after that clears the flag.
    mUploadWanted = true;
    StartUpload();
}

void AnalyticsSdk::StartUpload() {
    if (!mUploadWanted || !uploadConfigured())
        return;
    // Events in flight are still in the queue, so a second batch started now would contain the
    // same ones.
    if (mUploader && mUploader->Busy())
        return;
    // A retry is waiting, so even an explicit UploadEvents call sends nothing yet. The pump has to
    // exist here, as its polling is what comes back once the time is reached.
    if (mRetryAt >= 0.0f && engine::Time::realtimeSinceStartup() < mRetryAt) {
        EnsurePump();
        return;
    }
    mRetryAt = -1.0f;
    auto batch = Queue().Peek(kBatchSize);
    if (batch.empty()) {
        mUploadWanted = false;
        return;
    }
    // The stored events are already JSON text, so they are joined with commas inside the envelope
    // without being parsed again.
    std::string body = "{\"sent_at\":\"" + IsoTime(mClock ? mClock() : SystemMillis()) + "\",\"events\":[";
    std::vector<uint64_t> ids;
    for (size_t i = 0; i < batch.size(); ++i) {
        if (i)
            body += ',';
        body += batch[i].json;
        ids.push_back(batch[i].id);
    }
    body += "]}";
    UploadRequest request;
    request.url = mEndpoint;
    // The signature covers the exact bytes of the body, so it is computed after the body is
    // complete and before it is moved into the request. Any later change to the body would make
    // the two disagree.
    request.headers = {{"Content-Type", "application/json"},
                       {"X-Api-Key", mApiKey},
                       {"X-Signature", Hmac::Sha256Hex(mSigningKey, body)}};
    request.body = std::move(body);
    if (!mUploader) {
        Uploader::Transport t = mTransport ? mTransport : Uploader::Transport(&CurlTransport::Send);
        // The chosen mode applies to a replaced transport; libcurl always gets a worker thread, so
        // a slow transfer does not hold up the main thread.
        mUploader = std::make_unique<Uploader>(std::move(t), mTransport ? mTransportMode : Uploader::Mode::Thread);
    }
    mUploader->Submit(std::move(request), std::move(ids));
    EnsurePump();
}

void AnalyticsSdk::Poll() {
    if (mUploader) {
        if (auto result = mUploader->TakeResult()) {
            const long status = result->response.status;
            const std::string count = std::to_string(result->ids.size());
            if (status >= 200 && status < 300) {
                Queue().Remove(result->ids);
                mBackoff = 0.0f;
                Note(count + " event(s) uploaded.");
            } else if (status == 400 || status == 413 || status == 422) {
                // These statuses reject the content itself. If kept, the same events would be sent
                // and refused again, holding up the rest.
                Queue().Remove(result->ids);
                engine::Debug::LogWarning("The analytics collector refused " + count + " event(s) (HTTP " +
                                          std::to_string(status) + "); they were dropped.");
            } else {
                // Repeated failures wait 5, 10, 20, 40, 80, 160 and then 300 seconds, where
                // doubling to 320 meets the limit. A successful upload sets the delay back to 0,
                // so the next failure starts at 5 again. The events remain queued for the retry.
                mBackoff = mBackoff <= 0.0f ? kFirstBackoff : std::min(mBackoff * 2.0f, kMaxBackoff);
                mRetryAt = engine::Time::realtimeSinceStartup() + mBackoff;
                std::string why = status != 0 ? "HTTP " + std::to_string(status) : result->response.error;
                Note("upload of " + count + " event(s) failed (" + why + "); trying again in " +
                     std::to_string(static_cast<int>(mBackoff)) + " s.");
            }
        }
    }
    // Called whether or not a result came in: this sends the next batch after a finished one and
    // starts a retry when its time has come.
    StartUpload();
}

void AnalyticsSdk::EnsurePump() {
    if (mPump)
        return;
    engine::GameObject* go = engine::GameObject::Create("AnalyticsPump");
    // The pump must survive scene changes, or finished uploads would wait until something else
    // called Poll.
    engine::Object::DontDestroyOnLoad(go);
    mPump = go->AddComponent<AnalyticsPump>();
}

void AnalyticsSdk::StartGlobalSession() {
    // A session still open is ended first, so that its end event carries the old id and its own
    // duration.
    if (!mSessionId.empty())
        EndGlobalSession();
    // The id and start time are set before recording, because Record copies the current id into
    // session_start.
    mSessionId = DeviceInfo::RandomId();
    mSessionStartMillis = mClock ? mClock() : SystemMillis();
    if (mLifecycleEvents)
        Record({}, {}, EventProperties{{"event_name", "session_start"}});
}

void AnalyticsSdk::EndGlobalSession() {
    if (mSessionId.empty())
        return;
    if (mLifecycleEvents) {
        const int64_t now = mClock ? mClock() : SystemMillis();
        double seconds = static_cast<double>(now - mSessionStartMillis) / 1000.0;
        // Recorded before the id is cleared, so session_end still belongs to its session. The
        // duration is in seconds with a fraction: 90500 ms gives 90.5.
        Record({}, {}, EventProperties{{"event_name", "session_end"}, {"duration", seconds}});
    }
    mSessionId.clear();
}

}  // namespace analytics
