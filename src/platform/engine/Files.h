#pragma once
// File helpers shared by everything that reads or writes the data folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/UniqueFd.h"

namespace engine {
class FolderHandle;
}

namespace engine::Files {

// Writes the bytes to a fresh temporary file beside `path` (created exclusively, under a random name), flushes it
// to disk, renames it over `path` and flushes the folder, so that a crash leaves either the old file or the new
// one, never half of one. Returns false (and logs why) on failure.
bool WriteAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool WriteAtomic(const std::filesystem::path& path, std::string_view text);

// A fresh file beside a target, for a writer that fills it by name (a video encoder) before Commit puts it in
// place. Closes itself, but only Commit or Discard deal with the file.
struct TemporaryFile {
    UniqueFd fd;
    std::filesystem::path path;  // the temporary file
    std::filesystem::path target;

    explicit operator bool() const { return static_cast<bool>(fd); }
};

// Creates the temporary file beside `target` exactly as WriteAtomic does (exclusively, under a random name). On
// failure the result is empty and `error` says why.
TemporaryFile CreateTemporary(const std::filesystem::path& target, std::string& error);
// Flushes the temporary file to disk, renames it over its target and flushes the folder. On failure the
// temporary file is removed and `error` says why.
bool Commit(TemporaryFile& file, std::string& error);
// Removes the temporary file.
void Discard(TemporaryFile& file);

// An existing regular file opened for reading; closes itself.
struct ReadableFile {
    int fd = -1;
    uint64_t size = 0;

    ReadableFile() = default;
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ~ReadableFile();
    explicit operator bool() const { return fd >= 0; }
};

// Opens a file for reading without ever blocking: a FIFO, device, socket or folder in its place is refused. On
// failure the handle is empty and `error` says why in a sentence that names the file.
ReadableFile OpenForReading(const std::filesystem::path& path, std::string& error);

// The whole file, or nothing when it cannot be read (see OpenForReading) or holds more than `maxBytes`. `error`,
// when given, receives the reason.
std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path, uint64_t maxBytes = 1ull << 31,
                                            std::string* error = nullptr);
std::optional<std::string> ReadText(const std::filesystem::path& path, uint64_t maxBytes = 1ull << 31,
                                    std::string* error = nullptr);

// Appends the bytes to a regular file (created when missing) and flushes them to disk. A link, FIFO or anything
// else in its place is refused. False with the reason in `error` on failure.
bool Append(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Moves a damaged file out of the way as "<name>.bad" (or "<name>.bad.1", ".bad.2" ... when that name is taken)
// so it can be looked at later; nothing already there is replaced. Returns where the file went, or nothing (and
// logs why) when it could not be moved, in which case it is still where it was.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);

// The same inside a folder held open, by plain file name. A link in the file's place is never followed: readers
// refuse it, WriteAtomic and SetAside replace or move the name itself.
bool WriteAtomic(const FolderHandle& folder, std::string_view name, std::span<const uint8_t> bytes);
bool WriteAtomic(const FolderHandle& folder, std::string_view name, std::string_view text);
ReadableFile OpenForReading(const FolderHandle& folder, std::string_view name, std::string& error);
std::optional<std::vector<uint8_t>> ReadAll(const FolderHandle& folder, std::string_view name,
                                            uint64_t maxBytes = 1ull << 31, std::string* error = nullptr);
std::optional<std::string> ReadText(const FolderHandle& folder, std::string_view name, uint64_t maxBytes = 1ull << 31,
                                    std::string* error = nullptr);
bool Append(const FolderHandle& folder, std::string_view name, std::string_view bytes, std::string& error);
std::optional<std::filesystem::path> SetAside(const FolderHandle& folder, std::string_view name);
// Whether anything holds the name in the folder (a link that leads nowhere counts).
bool Exists(const FolderHandle& folder, std::string_view name);
// Moves a file (a link moves as the link) into the folder held open under `name`, never replacing a name already
// there, and flushes both folders. False with the reason in `error` on failure; the file then stays where it was.
bool Move(const std::filesystem::path& from, const FolderHandle& to, std::string_view name, std::string& error);
// Removes the name from the folder (a link as the link); true when nothing holds it afterwards.
bool Remove(const FolderHandle& folder, std::string_view name);
// The names in the folder, sorted ("." and ".." left out).
std::vector<std::string> Names(const FolderHandle& folder);
// The size of the regular file of that name in the folder; nothing when there is none.
std::optional<uint64_t> RegularFileSize(const FolderHandle& folder, std::string_view name);

// Removes the temporary files that WriteAtomic left behind when a run ended in the middle of a write, in `folder`
// and the folders inside it (links are not followed). Runs of an earlier version named them "<name>.tmp<digits>";
// such a file goes only when `isOwnFile` knows "<name>" (its path inside `folder`) as one of the app's own, so a
// person's "notes.tmp42" stays. Only call it while holding the folder's lock. Returns how many were removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                              const std::function<bool(const std::filesystem::path& relative)>& isOwnFile = {});

// Whether a file name is one of WriteAtomic's temporary files (".<name>.qcmtmp-" and six random characters).
bool IsTemporaryName(std::string_view fileName);

}  // namespace engine::Files
