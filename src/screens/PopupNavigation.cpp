/*
 * Reports a navigation step whose two ends the caller names, sharing the previous-screen name and
 * clock on the app root with BaseScreen::SendNavigation.
 */
#include "screens/PopupNavigation.h"

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/Time.h"

void SendPopupNavigation(const std::string& aFrom, const std::string& aTo) {
    QuillmoorComicMakerApp* app =
        QuillmoorComicMakerApp::IsInstantiated() ? QuillmoorComicMakerApp::Instance() : nullptr;
    const float now = engine::Time::time();
    KorvelEvent event{{"event_name", "navigation"}, {"location_from", aFrom}};
    if (!aTo.empty())
        event.Set("location_to", aTo);
    event.Set("time_spent", now - (app ? app->previousScreenTime : 0.0f));
    KorvelTracking::OnEventSend(event);
    if (app) {
        // An empty target keeps the previous name, yet the clock still restarts below.
        if (!aTo.empty())
            app->previousScreen = aTo;
        app->previousScreenTime = now;
    }
}
