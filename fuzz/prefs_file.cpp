// Reads arbitrary bytes as the settings file: damaged lines are set aside and the readable keys are kept,
// never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Debug::SetSink([](engine::LogType, const std::string&) {});
        auto d = std::filesystem::temp_directory_path() / ("qcm-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const auto file = dir / "settings.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PlayerPrefs::UseFile(file);
    engine::PlayerPrefs::GetInt("volume");
    engine::PlayerPrefs::GetFloat("volume");
    engine::PlayerPrefs::GetString("volume");
    engine::PlayerPrefs::HasKey("a");
    // What was read is written again and read back.
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::UseFile(file);
    engine::PlayerPrefs::GetString("a");
    return 0;
}
