#pragma once
// The analytics SDK: events are key/value maps added to a database and table, kept in a durable queue file in the
// data folder and uploaded over HTTPS when an endpoint and keys are configured. It keeps a global session and can
// append the installation id, device model, app and locale information to every event by itself.
//
// Everything is called on the engine's main thread; uploads run on a worker thread and their results are taken
// back on the main thread by a small pump behaviour (or an explicit Poll()). Keys and the endpoint are never
// written to the log.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/analytics/DeviceInfo.h"
#include "platform/analytics/EventProperties.h"
#include "platform/analytics/EventQueue.h"
#include "platform/analytics/Uploader.h"
#include "platform/engine/Ref.h"

namespace analytics {

class AnalyticsPump;

class AnalyticsSdk {
public:
    static AnalyticsSdk& Shared();

    // Settings.
    void SetApiKey(std::string key);
    void SetSigningKey(std::string key);
    void InitializeApiEndpoint(std::string url);
    void EnableLogging(bool enabled) { mLogging = enabled; }
    void SetDefaultDatabase(std::string database) { mDefaultDatabase = std::move(database); }
    void SetDefaultTable(std::string table) { mDefaultTable = std::move(table); }
    void EnableAppLifecycleEvents(bool enabled) { mLifecycleEvents = enabled; }
    void EnableCustomEvents(bool enabled) { mCustomEvents = enabled; }
    void EnableAutoAppendInstallationId(bool enabled) { mAppendInstallationId = enabled; }
    void EnableAutoAppendDeviceModel(bool enabled) { mAppendDeviceModel = enabled; }
    void EnableAutoAppendAppInformation(bool enabled) { mAppendAppInfo = enabled; }
    void EnableAutoAppendLocaleInformation(bool enabled) { mAppendLocale = enabled; }

    const std::string& defaultDatabase() const { return mDefaultDatabase; }
    const std::string& defaultTable() const { return mDefaultTable; }
    bool loggingEnabled() const { return mLogging; }
    // Keys and endpoint are all present and well formed.
    bool uploadConfigured() const;

    // Queues one event of the app. False when custom events are off or the event could not be stored.
    bool AddEvent(const std::string& database, const std::string& table, const EventProperties& properties);
    // Starts uploading the queued events when uploads are configured and none is running (else later).
    void UploadEvents();

    // The global session: a new id on every start; lifecycle events mark its start and end when enabled.
    void StartGlobalSession();
    void EndGlobalSession();
    const std::string& GetGlobalSessionId() const { return mSessionId; }

    // Takes finished uploads back and starts due retries; the pump calls it every frame.
    void Poll();

    // Where the queue and the installation id live (default: the data folder + "/analytics").
    void SetDataFolder(std::filesystem::path folder);
    std::filesystem::path dataFolder() const;
    std::filesystem::path queueFile() const { return dataFolder() / "queue.jsonl"; }
    size_t queuedCount();
    bool uploadInFlight() const { return mUploader && mUploader->Busy(); }

    // For tests and tools: replace how batches are sent (default: libcurl on a worker thread; in stepped mode
    // a batch is sent only by StepUpload), and the wall clock of the event time stamps (milliseconds since 1970
    // UTC).
    void SetTransport(Uploader::Transport transport, Uploader::Mode mode = Uploader::Mode::Thread);
    // Stepped mode: sends the submitted batch now, on this thread; its result is taken at the next Poll.
    bool StepUpload() { return mUploader && mUploader->Step(); }
    void SetClock(std::function<int64_t()> unixMillis) { mClock = std::move(unixMillis); }

    // Back to a fresh, unconfigured SDK (the engine reset between tests calls it).
    void Reset();

    static constexpr size_t kBatchSize = 100;

private:
    AnalyticsSdk();
    EventQueue& Queue();
    bool Record(const std::string& database, const std::string& table, const EventProperties& properties);
    void StartUpload();
    void EnsurePump();
    void Note(const std::string& message) const;

    std::string mApiKey, mSigningKey, mEndpoint;
    std::string mDefaultDatabase, mDefaultTable;
    bool mLogging = false, mLifecycleEvents = false, mCustomEvents = true;
    bool mAppendInstallationId = false, mAppendDeviceModel = false, mAppendAppInfo = false, mAppendLocale = false;
    std::string mSessionId;
    int64_t mSessionStartMillis = 0;
    std::filesystem::path mFolder;
    std::unique_ptr<EventQueue> mQueue;
    std::unique_ptr<Uploader> mUploader;
    Uploader::Transport mTransport;
    Uploader::Mode mTransportMode = Uploader::Mode::Thread;
    std::function<int64_t()> mClock;
    std::unique_ptr<DeviceInfo> mDevice;
    std::string mInstallationId;
    bool mInstallationIdTried = false;
    float mRetryAt = -1.0f;  // realtime at which a failed upload is tried again; < 0: none waiting
    float mBackoff = 0.0f;
    bool mUploadWanted = false;
    engine::Ref<AnalyticsPump> mPump;
};

}  // namespace analytics
