#pragma once
// The deployment settings of the analytics collector: API key, signing key and HTTPS endpoint. They come whole
// from one source: the environment (QCM_ANALYTICS_API_KEY, QCM_ANALYTICS_SIGNING_KEY, QCM_ANALYTICS_ENDPOINT) when
// any of its variables is set, else "analytics.json" in the data folder. Never field by field from both, so a
// file in the data folder can never send keys from the environment to an endpoint of its own. All three default
// to empty, which means "queue only". None of the values is ever written to the log.
#include <array>
#include <filesystem>
#include <string>

namespace analytics {

struct AnalyticsConfig {
    enum class Source { None, File, Environment };

    std::string apiKey;      // 4 decimal digits, "/", 40 lower-case hexadecimal digits
    std::string signingKey;  // 9 upper-case letters; the HMAC key that signs every upload
    std::string endpoint;    // the collector's https:// address
    Source source = Source::None;

    static constexpr const char* kFileName = "analytics.json";
    // The variables that make the environment the source; QCM_ANALYTICS_ENCRYPTION_KEY is the signing key's
    // former name, still read.
    static constexpr std::array<const char*, 4> kEnvironment = {
        "QCM_ANALYTICS_API_KEY", "QCM_ANALYTICS_SIGNING_KEY", "QCM_ANALYTICS_ENCRYPTION_KEY", "QCM_ANALYTICS_ENDPOINT"};

    // Reads the environment or the file in `dataDir` (missing is fine; a damaged one is reported and ignored).
    static AnalyticsConfig Load(const std::filesystem::path& dataDir);

    static bool IsValidApiKey(const std::string& key);
    static bool IsValidSigningKey(const std::string& key);
    static bool IsValidEndpoint(const std::string& url);
};

}  // namespace analytics
