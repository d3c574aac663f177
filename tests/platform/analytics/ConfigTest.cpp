#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/analytics/AnalyticsConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "support/EngineTest.h"

using analytics::AnalyticsConfig;

namespace {

const std::string kKey = "1234/0123456789abcdef0123456789abcdef01234567";
const std::string kSecret = "QWERTYUIO";
const std::string kEndpoint = "https://collector.invalid/v1/events";

class ConfigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* n : {"QCM_ANALYTICS_API_KEY", "QCM_ANALYTICS_ENCRYPTION_KEY", "QCM_ANALYTICS_ENDPOINT"}) {
            ::unsetenv(n);
        }
    }
    void TearDown() override {
        for (const char* n : {"QCM_ANALYTICS_API_KEY", "QCM_ANALYTICS_ENCRYPTION_KEY", "QCM_ANALYTICS_ENDPOINT"}) {
            ::unsetenv(n);
        }
        EngineTest::TearDown();
    }
};

TEST_F(ConfigTest, EverythingDefaultsToEmpty) {
    AnalyticsConfig c = AnalyticsConfig::Load(dataDir);
    EXPECT_TRUE(c.apiKey.empty());
    EXPECT_TRUE(c.encryptionKey.empty());
    EXPECT_TRUE(c.endpoint.empty());
}

TEST_F(ConfigTest, TheFileIsReadAndTheEnvironmentWins) {
    engine::Files::WriteAtomic(dataDir / "analytics.json", R"({"api_key":")" + kKey + R"(","encryption_key":")" +
                                                               kSecret + R"(","endpoint":"https://file.invalid/x"})");
    ::setenv("QCM_ANALYTICS_ENDPOINT", kEndpoint.c_str(), 1);
    AnalyticsConfig c = AnalyticsConfig::Load(dataDir);
    EXPECT_EQ(c.apiKey, kKey);
    EXPECT_EQ(c.encryptionKey, kSecret);
    EXPECT_EQ(c.endpoint, kEndpoint);
}

TEST_F(ConfigTest, ADamagedFileIsReportedWithoutItsContent) {
    engine::Files::WriteAtomic(dataDir / "analytics.json", R"({"api_key":")" + kKey + R"(", oops)");
    engine::Debug::Capture log;
    AnalyticsConfig c = AnalyticsConfig::Load(dataDir);
    EXPECT_TRUE(c.apiKey.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "analytics.json"));
    EXPECT_EQ(log.Text().find(kKey), std::string::npos);
}

TEST_F(ConfigTest, FormsAreChecked) {
    EXPECT_TRUE(AnalyticsConfig::IsValidApiKey(kKey));
    EXPECT_FALSE(AnalyticsConfig::IsValidApiKey("1234/0123456789ABCDEF0123456789abcdef01234567"));
    EXPECT_FALSE(AnalyticsConfig::IsValidApiKey("123/0123456789abcdef0123456789abcdef012345678"));
    EXPECT_TRUE(AnalyticsConfig::IsValidEncryptionKey(kSecret));
    EXPECT_FALSE(AnalyticsConfig::IsValidEncryptionKey("QWERTYUI"));
    EXPECT_FALSE(AnalyticsConfig::IsValidEncryptionKey("qwertyuio"));
    EXPECT_TRUE(AnalyticsConfig::IsValidEndpoint(kEndpoint));
    EXPECT_FALSE(AnalyticsConfig::IsValidEndpoint("http://collector.invalid/"));
    EXPECT_FALSE(AnalyticsConfig::IsValidEndpoint("https://"));
    EXPECT_FALSE(AnalyticsConfig::IsValidEndpoint("https://a b"));
}

}  // namespace
