/*
 * Chooses one source for the upload settings and fills a whole config from it. One non-empty
 * variable is enough to select the environment, even if the other settings then stay empty.
 * Loading does not test the form of the values; the validity checks are separate, and the SDK
 * applies them before it uploads.
 */
#include "platform/analytics/AnalyticsConfig.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"

namespace analytics {

namespace {

// Unset and set-to-nothing both read as empty, so exporting an empty variable does not select the
// environment.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Tests the half-open range [from, to) without a bounds check, so callers must compare the size
// first.
bool AllOf(const std::string& s, size_t from, size_t to, bool (*pred)(char)) {
    for (size_t i = from; i < to; ++i) {
        if (!pred(s[i]))
            return false;
    }
    return true;
}

AnalyticsConfig FromEnvironment() {
    AnalyticsConfig c;
    c.source = AnalyticsConfig::Source::Environment;
    c.apiKey = Env("QCM_ANALYTICS_API_KEY");
    c.signingKey = Env("QCM_ANALYTICS_SIGNING_KEY");
    if (c.signingKey.empty())
        c.signingKey = Env("QCM_ANALYTICS_ENCRYPTION_KEY");
    c.endpoint = Env("QCM_ANALYTICS_ENDPOINT");
    return c;
}

AnalyticsConfig FromFile(const std::filesystem::path& file) {
    AnalyticsConfig c;
    std::string why;
    auto text = engine::Files::ReadText(file, 1 << 20, &why);
    try {
        // Thrown inside the try so that a failed read ends in the same warning and reset as bad
        // JSON.
        if (!text)
            throw std::runtime_error(why);
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object())
            throw std::runtime_error("not an object");
        // A missing key or a value that is not a string leaves the field as it was: {"api_key": 5}
        // gives an empty key, not an error.
        auto str = [&j](const char* key, std::string& out) {
            auto it = j.find(key);
            if (it != j.end() && it->is_string())
                out = it->get<std::string>();
        };
        str("api_key", c.apiKey);
        str("signing_key", c.signingKey);
        if (c.signingKey.empty())
            str("encryption_key", c.signingKey);
        str("endpoint", c.endpoint);
        c.source = AnalyticsConfig::Source::File;
    } catch (const std::exception&) {
        // The parser's message may quote the file, and the file holds secrets: name the file only (and a reason
        // of our own making, which never quotes it).
        engine::Debug::LogWarning(std::string("The analytics settings file ") + AnalyticsConfig::kFileName +
                                  " cannot be read" + (text ? "" : " (" + why + ")") + "; it is ignored.");
        c = AnalyticsConfig{};
    }
    return c;
}

}  // namespace

AnalyticsConfig AnalyticsConfig::Load(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    // Looks at the link itself, so a dangling link counts as present and is reported by FromFile
    // instead of passing for a missing file.
    const bool haveFile = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    for (const char* name : kEnvironment) {
        if (!Env(name).empty()) {
            if (haveFile) {
                engine::Debug::Log(std::string("The analytics settings come from the environment; ") + kFileName +
                                   " is not read.");
            }
            return FromEnvironment();
        }
    }
    return haveFile ? FromFile(file) : AnalyticsConfig{};
}

bool AnalyticsConfig::IsValidApiKey(const std::string& key) {
    // 4 digits, the slash and 40 digits make 45; the size is tested first so that key[4] exists.
    if (key.size() != 45 || key[4] != '/')
        return false;
    return AllOf(key, 0, 4, [](char ch) { return ch >= '0' && ch <= '9'; }) &&
           AllOf(key, 5, 45, [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

bool AnalyticsConfig::IsValidSigningKey(const std::string& key) {
    return key.size() == 9 && AllOf(key, 0, 9, [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

bool AnalyticsConfig::IsValidEndpoint(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    for (char ch : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f)
            return false;
    }
    return true;
}

}  // namespace analytics
