#pragma once
// What the analytics SDK can append to events by itself: a per-installation id kept in the data folder, the
// device model and system, the app's name and version, and the user's locale.
#include <filesystem>
#include <string>

namespace analytics {

struct DeviceInfo {
    std::string deviceModel;  // the machine's product name, else its architecture
    std::string osName;
    std::string osVersion;
    std::string appName = "quillmoor-comic-maker";
    std::string appVersion;
    std::string locale;    // "en_US"
    std::string language;  // "en"

    // Reads the machine and the environment (LC_ALL, LC_MESSAGES, LANG).
    static DeviceInfo Collect();
    // Reads "installation_id" in `folder`, or makes a new random one there. Empty when it cannot be kept.
    static std::string InstallationId(const std::filesystem::path& folder);
    // A new random id in the usual 8-4-4-4-12 hexadecimal form (sessions, installations).
    static std::string RandomId();
    // "en_US.UTF-8@euro" -> "en_US"; "C" and "POSIX" -> "en_US".
    static std::string NormalizeLocale(const std::string& value);
};

}  // namespace analytics
