#pragma once
// System intents in their desktop form. The one the app sends, the app's page in the system settings, becomes a
// page of the app itself that explains, in the child's language, how to connect a camera or allow its use; the
// app says how such a page is opened (SetPageOpener).
#include <functional>
#include <string>
#include <vector>

namespace devices {

struct Intent {
    std::string action;
    std::string data;  // a URI, e.g. "package:quillmoor-comic-maker"
    std::vector<std::string> categories;
    int flags = 0;
};

class SystemIntents {
public:
    static constexpr const char* ACTION_APPLICATION_DETAILS_SETTINGS = "android.settings.APPLICATION_DETAILS_SETTINGS";
    static constexpr const char* CATEGORY_DEFAULT = "android.intent.category.DEFAULT";
    static constexpr int FLAG_ACTIVITY_NEW_TASK = 0x10000000;
    static constexpr const char* PACKAGE_NAME = "quillmoor-comic-maker";
    // The local page that stands in for the app's settings page.
    static constexpr const char* CAMERA_HELP_PAGE = "camera-help";

    // Starts the intent; false with the reason in `error` when the desktop cannot.
    static bool StartActivity(const Intent& intent, std::string& error);
    // How a local page is shown; returns false when it cannot be.
    static void SetPageOpener(std::function<bool(const std::string& page)> opener);
};

}  // namespace devices
