/*
 * Configures the shared analytics SDK at most once per run and hands the app's events to it.
 * Sending an event goes through the set-up first, so an event sent before start-up has done it
 * still finds the keys, database and table in place. One mutex guards the initialised flag, and an
 * engine reset clears that flag, so the next call configures the SDK again.
 */
#include "analytics/KorvelTracking.h"

#include "platform/analytics/AnalyticsConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

analytics::AnalyticsSdk& KorvelTracking::TD() {
    return analytics::AnalyticsSdk::Shared();
}

bool KorvelTracking::IsInitialized() {
    std::lock_guard lock(_lock);
    return sInitialized;
}

void KorvelTracking::OnRuntimeInitialization() {
    std::lock_guard lock(_lock);
    if (sInitialized)
        return;
    analytics::AnalyticsSdk& td = TD();
    // The engine reset between tests is a fresh run: the SDK forgets its settings, and the wrapper with it.
    static const bool hooked = (engine::World::AddResetHook([] {
                                    // Takes the same non-recursive mutex as the set-up, so a reset
                                    // must not be triggered by a thread that already holds it.
                                    std::lock_guard relock(_lock);
                                    sInitialized = false;
                                }),
                                true);
    (void)hooked;
    sInitialized = true;

    const analytics::AnalyticsConfig config =
        analytics::AnalyticsConfig::Load(engine::Application::persistentDataPath());
    td.SetApiKey(config.apiKey);
    td.EnableLogging(true);
    td.SetDefaultDatabase(DATABASE);
    td.SetSigningKey(config.signingKey);
    td.InitializeApiEndpoint(config.endpoint);
    td.SetDefaultTable(TABLE);
    td.EnableAppLifecycleEvents(true);
    td.EnableCustomEvents(true);
    td.EnableAutoAppendInstallationId(true);
    td.EnableAutoAppendDeviceModel(true);
    td.EnableAutoAppendAppInformation(true);
    td.EnableAutoAppendLocaleInformation(true);
    if (!td.uploadConfigured())
        engine::Debug::Log("Analytics events are kept in the local queue only.");
}

void KorvelTracking::OnEventSend(const KorvelEvent& ev) {
    // Takes and releases the mutex itself, so the lock is not held while the event is queued.
    OnRuntimeInitialization();
    analytics::AnalyticsSdk& td = TD();
    td.AddEvent(DATABASE, TABLE, ev);
    td.UploadEvents();
}
