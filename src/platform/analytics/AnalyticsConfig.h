#pragma once
// The deployment settings of the analytics collector: API key, encryption key and HTTPS endpoint. They come from
// "analytics.json" in the data folder and, overriding it, from the environment (QCM_ANALYTICS_API_KEY,
// QCM_ANALYTICS_ENCRYPTION_KEY, QCM_ANALYTICS_ENDPOINT). All three default to empty, which means "queue only".
// None of the values is ever written to the log; messages name the setting, not its value.
#include <filesystem>
#include <string>

namespace analytics {

struct AnalyticsConfig {
    std::string apiKey;         // 4 decimal digits, "/", 40 lower-case hexadecimal digits
    std::string encryptionKey;  // 9 upper-case letters; signs every upload
    std::string endpoint;       // the collector's https:// address

    static constexpr const char* kFileName = "analytics.json";

    // Reads the file in `dataDir` (missing is fine; a damaged one is reported and ignored), then the environment.
    static AnalyticsConfig Load(const std::filesystem::path& dataDir);

    static bool IsValidApiKey(const std::string& key);
    static bool IsValidEncryptionKey(const std::string& key);
    static bool IsValidEndpoint(const std::string& url);
};

}  // namespace analytics
