/*
 * Checks how the analytics settings are loaded from analytics.json or from environment variables,
 * and which forms of key and endpoint are accepted. Load takes the data folder and returns the
 * values along with the source they came from; one source supplies them all, and the environment
 * wins as soon as one of its variables is set. The environment belongs to the whole process, so
 * the fixture clears the variables before and after each test. Files that cannot be used must
 * leave the settings empty and a warning in the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <utility>
#include <vector>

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
        // A variable set in the shell that starts the tests would make the environment the source
        // and hide the file.
        for (const char* n : analytics::AnalyticsConfig::kEnvironment) {
            ::unsetenv(n);
        }
    }
    void TearDown() override {
        // Cleared again so that values set by a test do not reach later tests in the same process.
        for (const char* n : analytics::AnalyticsConfig::kEnvironment) {
            ::unsetenv(n);
        }
        EngineTest::TearDown();
    }
};

TEST_F(ConfigTest, EverythingDefaultsToEmpty) {
    AnalyticsConfig c = AnalyticsConfig::Load(dataDir);
    EXPECT_TRUE(c.apiKey.empty());
    EXPECT_TRUE(c.signingKey.empty());
    EXPECT_TRUE(c.endpoint.empty());
    EXPECT_EQ(c.source, AnalyticsConfig::Source::None);
}

TEST_F(ConfigTest, TheSettingsComeWholeFromOneSource) {
    // Differs from kKey, so a mixture of the two sources shows up in the comparison.
    const std::string fileKey = "9999/ffffffffffffffffffffffffffffffffffffffff";
    // One row of the table: what is on disk, what is in the environment, and the settings Load
    // must return for the two together.
    struct Case {
        const char* name;
        const char* file;  // analytics.json, or nullptr
        std::vector<std::pair<const char*, std::string>> env;
        AnalyticsConfig expected;
    };
    // The cases keep only a pointer into this string, so it has to stay alive and unchanged until
    // the loop is done.
    const std::string file =
        R"({"api_key":")" + fileKey + R"(","signing_key":"FILESECRT","endpoint":"https://file.invalid/x"})";
    const Case cases[] = {
        {"the file alone",
         file.c_str(),
         {},
         {fileKey, "FILESECRT", "https://file.invalid/x", AnalyticsConfig::Source::File}},
        // An endpoint from the environment never receives the file's keys, nor the file's endpoint the environment's.
        {"one variable makes the environment the source",
         file.c_str(),
         {{"QCM_ANALYTICS_ENDPOINT", kEndpoint}},
         {"", "", kEndpoint, AnalyticsConfig::Source::Environment}},
        {"the environment alone",
         nullptr,
         {{"QCM_ANALYTICS_API_KEY", kKey},
          {"QCM_ANALYTICS_SIGNING_KEY", kSecret},
          {"QCM_ANALYTICS_ENDPOINT", kEndpoint}},
         {kKey, kSecret, kEndpoint, AnalyticsConfig::Source::Environment}},
        {"the former name in the environment",
         nullptr,
         {{"QCM_ANALYTICS_ENCRYPTION_KEY", kSecret}},
         {"", kSecret, "", AnalyticsConfig::Source::Environment}},
        {"the former name in the file",
         R"({"encryption_key":"QWERTYUIO"})",
         {},
         {"", kSecret, "", AnalyticsConfig::Source::File}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with neither file nor variables, or the one before would leak into it.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(dataDir / "analytics.json");
        if (c.file)
            engine::Files::WriteAtomic(dataDir / "analytics.json", std::string_view(c.file));
        for (const char* n : AnalyticsConfig::kEnvironment)
            ::unsetenv(n);
        // The last argument of setenv lets it replace a value that is already there.
        for (const auto& [name, value] : c.env)
            ::setenv(name, value.c_str(), 1);
        AnalyticsConfig got = AnalyticsConfig::Load(dataDir);
        EXPECT_EQ(got.apiKey, c.expected.apiKey);
        EXPECT_EQ(got.signingKey, c.expected.signingKey);
        EXPECT_EQ(got.endpoint, c.expected.endpoint);
        EXPECT_EQ(got.source, c.expected.source);
    }
}

TEST_F(ConfigTest, ANamedPipeInPlaceOfTheFileIsIgnoredWithoutWaiting) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. That Load returns at all is part of the check.
    ASSERT_EQ(::mkfifo((dataDir / "analytics.json").c_str(), 0644), 0);
    engine::Debug::Capture log;
    AnalyticsConfig c = AnalyticsConfig::Load(dataDir);
    EXPECT_EQ(c.source, AnalyticsConfig::Source::None);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "named pipe"));
}

TEST_F(ConfigTest, ADamagedFileIsReportedWithoutItsContent) {
    // The JSON breaks only after a complete key, so a parser message that quotes its input would
    // carry the key into the log.
    engine::Files::WriteAtomic(dataDir / "analytics.json", R"({"api_key":")" + kKey + R"(", oops)");
    engine::Debug::Capture log;
    AnalyticsConfig c = AnalyticsConfig::Load(dataDir);
    EXPECT_TRUE(c.apiKey.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "analytics.json"));
    EXPECT_EQ(log.Text().find(kKey), std::string::npos);
}

TEST_F(ConfigTest, FormsAreChecked) {
    EXPECT_TRUE(AnalyticsConfig::IsValidApiKey(kKey));
    // Upper-case hex digits are refused.
    EXPECT_FALSE(AnalyticsConfig::IsValidApiKey("1234/0123456789ABCDEF0123456789abcdef01234567"));
    // Three characters before the slash and 41 after it give the same total of 45 as the valid 4
    // and 40, so checking the length alone would let this through.
    EXPECT_FALSE(AnalyticsConfig::IsValidApiKey("123/0123456789abcdef0123456789abcdef012345678"));
    EXPECT_TRUE(AnalyticsConfig::IsValidSigningKey(kSecret));
    // Eight letters instead of nine; the next one has the right length but is in lower case.
    EXPECT_FALSE(AnalyticsConfig::IsValidSigningKey("QWERTYUI"));
    EXPECT_FALSE(AnalyticsConfig::IsValidSigningKey("qwertyuio"));
    EXPECT_TRUE(AnalyticsConfig::IsValidEndpoint(kEndpoint));
    // Three ways to fail: no TLS, no host after the scheme, and a space in the host.
    EXPECT_FALSE(AnalyticsConfig::IsValidEndpoint("http://collector.invalid/"));
    EXPECT_FALSE(AnalyticsConfig::IsValidEndpoint("https://"));
    EXPECT_FALSE(AnalyticsConfig::IsValidEndpoint("https://a b"));
}

}  // namespace
