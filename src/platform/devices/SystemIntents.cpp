/*
 * Turns the settings intent into a call of the opener that the app plugged in, and reports every
 * other action as an error.
 */
#include "platform/devices/SystemIntents.h"

#include "platform/engine/World.h"

namespace devices {

namespace {

std::function<bool(const std::string&)>& PageOpener() {
    static std::function<bool(const std::string&)> opener;
    // Registers the reset hook once, on first use, so an opener does not outlive a reset of the
    // world.
    static const bool hooked = (engine::World::AddResetHook([] { opener = {}; }), true);
    (void)hooked;
    return opener;
}

}  // namespace

bool SystemIntents::StartActivity(const Intent& intent, std::string& error) {
    if (intent.action != ACTION_APPLICATION_DETAILS_SETTINGS) {
        error = "the intent '" + intent.action + "' has no desktop form";
        return false;
    }
    const auto& opener = PageOpener();
    // Calling an empty std::function would throw, so a missing opener is reported instead.
    if (!opener) {
        error = "no page viewer is set up for the camera help page";
        return false;
    }
    if (!opener(CAMERA_HELP_PAGE)) {
        error = "the camera help page could not be shown";
        return false;
    }
    return true;
}

void SystemIntents::SetPageOpener(std::function<bool(const std::string& page)> opener) {
    PageOpener() = std::move(opener);
}

}  // namespace devices
