#include "platform/analytics/AnalyticsConfig.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"

namespace analytics {

namespace {

void FromEnv(const char* name, std::string& out) {
    if (const char* v = std::getenv(name); v && *v)
        out = v;
}

bool AllOf(const std::string& s, size_t from, size_t to, bool (*pred)(char)) {
    for (size_t i = from; i < to; ++i) {
        if (!pred(s[i]))
            return false;
    }
    return true;
}

}  // namespace

AnalyticsConfig AnalyticsConfig::Load(const std::filesystem::path& dataDir) {
    AnalyticsConfig c;
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        auto text = engine::Files::ReadText(file, 1 << 20);
        try {
            if (!text)
                throw std::runtime_error("unreadable");
            auto j = nlohmann::json::parse(*text);
            if (!j.is_object())
                throw std::runtime_error("not an object");
            auto str = [&j](const char* key, std::string& out) {
                auto it = j.find(key);
                if (it != j.end() && it->is_string())
                    out = it->get<std::string>();
            };
            str("api_key", c.apiKey);
            str("encryption_key", c.encryptionKey);
            str("endpoint", c.endpoint);
        } catch (const std::exception&) {
            // The parser's message may quote the file, and the file holds secrets: name the file only.
            engine::Debug::LogWarning(std::string("The analytics settings file ") + kFileName +
                                      " cannot be read; it is ignored.");
            c = AnalyticsConfig{};
        }
    }
    FromEnv("QCM_ANALYTICS_API_KEY", c.apiKey);
    FromEnv("QCM_ANALYTICS_ENCRYPTION_KEY", c.encryptionKey);
    FromEnv("QCM_ANALYTICS_ENDPOINT", c.endpoint);
    return c;
}

bool AnalyticsConfig::IsValidApiKey(const std::string& key) {
    if (key.size() != 45 || key[4] != '/')
        return false;
    return AllOf(key, 0, 4, [](char ch) { return ch >= '0' && ch <= '9'; }) &&
           AllOf(key, 5, 45, [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

bool AnalyticsConfig::IsValidEncryptionKey(const std::string& key) {
    return key.size() == 9 && AllOf(key, 0, 9, [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

bool AnalyticsConfig::IsValidEndpoint(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    for (char ch : url) {
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f)
            return false;
    }
    return true;
}

}  // namespace analytics
