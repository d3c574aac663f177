#pragma once
// The app's analytics wrapper: initialises the analytics SDK once (API key, database "qm_comic_maker", table
// "all_events_live", automatic fields) and sends every event of the app at once. The keys and the endpoint are
// deployment settings read from the data folder or the environment; they are never logged.
#include <mutex>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/EventProperties.h"
#include "platform/engine/Behaviour.h"

// An event: "event_name" and the event's own keys, in insertion order.
using KorvelEvent = analytics::EventProperties;

class KorvelTracking : public engine::Behaviour {
public:
    static constexpr const char* DATABASE = "qm_comic_maker";
    static constexpr const char* TABLE = "all_events_live";

    // The SDK's shared instance (initialised on first use if the app has not done it yet).
    static analytics::AnalyticsSdk& TD();
    // Guards the one-time initialisation.
    static inline std::mutex _lock;

    // Sets the SDK up, once per run; later calls do nothing.
    static void OnRuntimeInitialization();
    // Adds the event to the app's database and table, then asks the SDK to upload what it has queued.
    static void OnEventSend(const KorvelEvent& ev);

    static bool IsInitialized();

private:
    static inline bool sInitialized = false;
};
