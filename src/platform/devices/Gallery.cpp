/*
 * Saves files so that a finished name appears only once the content is complete. SaveNewFile is
 * the core: it has a callback fill a hidden temporary file, syncs it, and then tries numbered
 * names until RenameNoReplace finds a free one. SaveVideo supplies CopyInto as that callback.
 * FileNameOf cleans titles, dates and album names, so none of them can lead out of the chosen
 * folder.
 */
#include "platform/devices/Gallery.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/devices/UserDirs.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"

namespace devices {

namespace fs = std::filesystem;

namespace {

// Copies the file `from` into the open file `out`.
bool CopyInto(const fs::path& from, int out, std::string& error) {
    // `out` stays open for the caller; only the source is closed here.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = from.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = from.string() + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        if (!Gallery::WriteAll(out, std::span<const uint8_t>(buffer, size_t(n)), error)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

// Gives `from` the name `to` unless `to` exists; false with errno EEXIST when it does.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the flag isn't supported. Other failures return with errno
    // untouched, since SaveNewFile reads it to tell a taken name from a real error.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Folders that cannot rename without replacing: a hard link is never made over an existing file either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

fs::path Gallery::VideosFolder() {
    return UserDirs::Folder(UserDirs::kVideos, "Videos");
}

fs::path Gallery::AlbumFolder(std::string_view album) {
    // Cleaning turns an album such as "a/b" into the single folder "a b".
    return VideosFolder() / FileNameOf(album.empty() ? kAlbum : album);
}

// Asking has an effect: the album folder is created when missing. The result of creating it is
// ignored, as the checks after it decide.
bool Gallery::CanWrite(std::string_view album) {
    const fs::path folder = AlbumFolder(album);
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string Gallery::FileNameOf(std::string_view title) {
    std::string name;
    for (char c : title) {
        const auto u = static_cast<unsigned char>(c);
        name += (u < 0x20 || u == 0x7f || c == '/' || c == '\\') ? ' ' : c;
    }
    // Spaces and dots go together, so "../a", by now ".. a", becomes "a".
    const size_t first = name.find_first_not_of(" .");
    name = first == std::string::npos ? std::string() : name.substr(first);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.size() > 80) {
        size_t cut = 80;
        // Steps back while the first byte cut off is a UTF-8 continuation byte. If a three-byte
        // character starts at byte 79, the cut moves from 80 to 79 and drops it whole.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
        // The cut may have left a space at the end again.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
    }
    return name.empty() ? "Comic" : name;
}

std::string Gallery::Today() {
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    const int64_t seconds = engine::DeviceClock::LocalNowSeconds();
    // Rounds down for times before 1970 too: -1 second is day -1, not 0. The shift makes day 0 the
    // first of March of year 0, which puts the leap day at the end of each counted year.
    int64_t z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 11016 after 1970 gives doy 365 and mp 11, hence day 29,
    // month 2, and the year goes up by one to 2000.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return text;
}

// A write may take only part of the bytes, so the loop goes on from `done`; empty input succeeds
// without a write.
bool Gallery::WriteAll(int fd, std::span<const uint8_t> bytes, std::string& error) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0) {
            error = std::strerror(errno);
            return false;
        }
        done += size_t(w);
    }
    return true;
}

std::optional<fs::path> Gallery::SaveNewFile(const fs::path& folder, std::string_view title, std::string_view date,
                                             std::string_view extension,
                                             const std::function<bool(int fd, std::string& error)>& fill,
                                             std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = folder.string() + " cannot be written";
        return std::nullopt;
    }
    const std::string stem = FileNameOf(title) + " " + FileNameOf(date);
    const fs::path part = folder / ("." + stem + "-" + std::to_string(::getpid()) + ".part");
    // Clears a leftover of the same name, which would make the exclusive open fail.
    fs::remove(part, ec);
    const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        error = part.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    bool ok = fill(out, error);
    // Synced before the rename, so the final name isn't given to content that failed to reach the
    // disk.
    if (ok && ::fsync(out) != 0) {
        error = part.string() + ": " + std::strerror(errno);
        ok = false;
    }
    // Closes in either case, but keeps an earlier error instead of replacing it.
    if (::close(out) != 0 && ok) {
        error = part.string() + ": " + std::strerror(errno);
        ok = false;
    }
    if (ok) {
        for (int n = 1; n < 10000; ++n) {
            const fs::path target =
                folder / (stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + std::string(extension));
            if (RenameNoReplace(part, target))
                return target;
            if (errno != EEXIST) {
                error = target.string() + ": " + std::strerror(errno);
                break;
            }
            // Stands as the reason only if all 9999 names are taken. It can remain set after a
            // later name succeeds, so callers must test the result, not `error`.
            error = "no free file name";
        }
    }
    fs::remove(part, ec);
    return std::nullopt;
}

std::optional<fs::path> Gallery::SaveVideo(const fs::path& video, std::string_view title, std::string_view date,
                                           std::string_view album) {
    std::string error;
    // The source is opened only inside the callback; if that fails, the temporary file is removed
    // again.
    auto saved = SaveNewFile(
        AlbumFolder(album), title, date, ".mp4", [&](int fd, std::string& why) { return CopyInto(video, fd, why); },
        error);
    if (!saved)
        engine::Debug::LogWarning("The video cannot be saved: " + error);
    return saved;
}

}  // namespace devices
