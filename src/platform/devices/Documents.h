#pragma once
// The user's documents folder on the desktop (XDG_DOCUMENTS_DIR from the user-dirs file, else ~/Documents), with a
// folder of the app's own where printable comics are saved, named and never replaced as saved videos are.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace devices {

class Documents {
public:
    static constexpr std::string_view kFolder = "Quillmoor Comics";

    // The user's documents folder (it may not exist yet).
    static std::filesystem::path DocumentsFolder();
    // The app's folder inside it.
    static std::filesystem::path AppFolder();
    // Saves `bytes` into the app's folder as "<title> <date><extension>" (then "... (2)<extension>" and so on) and
    // returns the new file; nothing, with the reason in `error`, when it cannot be written. `date` is "YYYY-MM-DD".
    static std::optional<std::filesystem::path> Save(std::span<const uint8_t> bytes, std::string_view title,
                                                     std::string_view date, std::string_view extension,
                                                     std::string& error);
};

}  // namespace devices
