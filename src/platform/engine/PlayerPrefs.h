#pragma once
// The persistent settings store: integer, float and string keys in one file in the data folder, written
// at once (atomically) on every change. A file that cannot be read is set aside and the keys that could be
// read are kept.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // The file used (default: persistentDataPath / "settings.txt"); switching reloads from the new file.
    static void UseFile(std::filesystem::path path);
    static const std::filesystem::path& file();
};

}  // namespace engine
