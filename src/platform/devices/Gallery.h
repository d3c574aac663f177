#pragma once
// The device gallery on the desktop: the user's videos folder (XDG_VIDEOS_DIR from the user-dirs file, else
// ~/Videos) with a folder of the app's own. Saving copies a video there under a name made from the comic's
// title and the date, and never replaces a file that is already there.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace devices {

class Gallery {
public:
    static constexpr std::string_view kAlbum = "Quillmoor Comics";

    // The user's videos folder (it may not exist yet).
    static std::filesystem::path VideosFolder();
    // The folder saved videos go to: `album` (the app's own folder when empty) inside the videos folder.
    static std::filesystem::path AlbumFolder(std::string_view album = {});
    // Whether videos can be saved: the album folder exists or can be made, and can be written. This is the
    // storage permission on the desktop.
    static bool CanWrite(std::string_view album = {});

    // Copies `video` into the album as "<title> <date>.mp4" (then "<title> <date> (2).mp4" and so on) and
    // returns the new file; nothing, with the reason logged, when the copy fails. `date` is "YYYY-MM-DD".
    static std::optional<std::filesystem::path> SaveVideo(const std::filesystem::path& video, std::string_view title,
                                                          std::string_view date, std::string_view album = {});
    // Puts a new file into `folder` (made when missing) as "<title> <date><extension>", then "<title> <date>
    // (2)<extension>" and so on, never replacing a file: `fill` writes the content into a temporary file of the
    // folder, opened exclusively (its descriptor), which is flushed to disk and given the first free name. Returns
    // the new file; nothing, with the reason in `error`, when the folder cannot be written or `fill` fails (which
    // then says why in `error`). Videos and printed comics are saved this way.
    static std::optional<std::filesystem::path> SaveNewFile(const std::filesystem::path& folder, std::string_view title,
                                                            std::string_view date, std::string_view extension,
                                                            const std::function<bool(int fd, std::string& error)>& fill,
                                                            std::string& error);
    // Writes all of `bytes` to a file descriptor; false with the reason in `error`.
    static bool WriteAll(int fd, std::span<const uint8_t> bytes, std::string& error);
    // Today's date on the device clock as "YYYY-MM-DD".
    static std::string Today();
    // The title as a file name: no path separators or control characters, no leading dots, at most 80 bytes of
    // whole UTF-8 characters; "Comic" when nothing is left.
    static std::string FileNameOf(std::string_view title);
};

}  // namespace devices
