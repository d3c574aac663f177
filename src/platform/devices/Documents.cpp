/*
 * Finds the app's documents folder and saves bytes there through Gallery::SaveNewFile, which does
 * the naming and the temporary file.
 */
#include "platform/devices/Documents.h"

#include "platform/devices/Gallery.h"
#include "platform/devices/UserDirs.h"

namespace devices {

namespace fs = std::filesystem;

fs::path Documents::DocumentsFolder() {
    return UserDirs::Folder(UserDirs::kDocuments, "Documents");
}

fs::path Documents::AppFolder() {
    return DocumentsFolder() / kFolder;
}

std::optional<fs::path> Documents::Save(std::span<const uint8_t> bytes, std::string_view title, std::string_view date,
                                        std::string_view extension, std::string& error) {
    // The lambda holds a view, not a copy; that suffices because `fill` runs before SaveNewFile
    // returns.
    return Gallery::SaveNewFile(
        AppFolder(), title, date, extension,
        [bytes](int fd, std::string& why) { return Gallery::WriteAll(fd, bytes, why); }, error);
}

}  // namespace devices
