/*
 * Gives each test a fresh engine world and its own data folder, with the preferences file inside
 * it, and clears both away afterwards.
 */
#include "support/EngineTest.h"

#include <unistd.h>

#include "platform/engine/PlayerPrefs.h"

void EngineTest::SetUp() {
    engine::World::Get().Reset();
    engine::Application::ResetState();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    // The process id and test name keep tests running in parallel out of each other's folders.
    dataDir = std::filesystem::temp_directory_path() / ("qcm-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir);
    engine::PlayerPrefs::UseFile(dataDir / "settings.txt");
}

void EngineTest::TearDown() {
    engine::World::Get().Reset();
    // With an error code, a failed removal doesn't throw.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
