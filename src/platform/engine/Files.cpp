/*
 * Replaces, reads, appends to, moves and cleans up files on Linux, with care for crashes and for
 * names that turn out to hold something other than a regular file. A replacement is written to a
 * temporary file beside the target, flushed, renamed over it, and then the folder is flushed;
 * callers that fill the file themselves run the same steps as CreateTemporary followed by Commit
 * or Discard. Reading opens and checks the type first, then reads within a byte limit. The path
 * functions and the FolderHandle functions share helpers that take a folder descriptor and a name,
 * and the FolderHandle ones first check that the name is plain.
 */
#include "platform/engine/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/engine/Debug.h"
#include "platform/engine/FolderHandle.h"

namespace engine::Files {

namespace fs = std::filesystem;

namespace {

// CreateTemporaryIn puts this marker into each name and IsTemporaryName looks for it, so changing
// it would make RemoveStaleTemporaries pass over files left by runs that used the old marker.
constexpr std::string_view kTempMarker = ".qcmtmp-";

// Copies the text, because strerror may reuse its buffer. Call it before any other system call,
// since a later failure overwrites errno.
std::string Errno() {
    return std::strerror(errno);
}

// One write may take fewer bytes than asked: of 10 bytes the first call may take 4, and the next
// then starts at offset 4 with 6 left. An empty span succeeds without a call. On false, errno
// holds the reason and part of the bytes may already be in the file.
bool WriteFully(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename survives a power cut only once the folder that holds the name is flushed too.
bool SyncFolder(const fs::path& dir) {
    // The parent of a bare name such as "a.txt" is an empty path, which open would reject; "."
    // stands for the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "of an unknown kind";
}

// An empty string is refused, so a name that ends in ".tmp" with no digits does not count as an
// older temporary file.
bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char ch : s) {
        if (ch < '0' || ch > '9')
            return false;
    }
    return true;
}

// A view without a copy: the text must outlive the span.
std::span<const uint8_t> AsBytes(std::string_view text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Six characters no other run can guess, for a temporary name.
std::string RandomSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        std::random_device device;
        for (uint8_t& r : random)
            r = static_cast<uint8_t>(device());
    }
    std::string suffix;
    // sizeof counts the closing zero of the string, hence the minus one, which leaves 62
    // characters. A byte of 200 gives 200 % 62 = 14, the letter O.
    for (uint8_t r : random)
        suffix += kChars[r % (sizeof kChars - 1)];
    return suffix;
}

// A plain name inside a folder: no slash, never "." or "..".
bool IsPlainName(std::string_view name, const FolderHandle& folder, std::string* error) {
    // The *at calls resolve a name from the folder's descriptor, so "../x" or "a/b" would reach
    // outside it or into another folder. FolderHandle functions must pass this check before they
    // use the name. `error` may be null and is written only on failure.
    if (!name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos && folder)
        return true;
    if (error && !folder)
        *error = "its folder could not be opened";
    else if (error)
        *error = "\"" + std::string(name) + "\" is not a file name inside " + folder.path().string();
    return false;
}

// The folder that holds `path`, opened for the *at calls; -1 with errno set when it cannot be.
int OpenFolderOf(const fs::path& path) {
    // The caller owns the descriptor and must close it.
    const fs::path dir = path.parent_path();
    return ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Creates ".<target>.qcmtmp-XXXXXX" exclusively in the folder `dirFd`, so a planted file or link is never opened.
// Returns the descriptor and the name, or -1 with errno set.
int CreateTemporaryIn(int dirFd, const std::string& target, std::string& name) {
    int fd = -1;
    // Only a name that is already taken is worth another random suffix; any other error, such as a
    // missing permission, would repeat and ends the loop at once. After 100 taken names errno is
    // still EEXIST.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = "." + target + std::string(kTempMarker) + RandomSuffix();
        fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    // The file starts as 0600 and gets its final mode here, because fchmod is not narrowed by the
    // umask as the mode given to openat is.
    if (fd >= 0 && ::fchmod(fd, 0644) != 0) {
        ::close(fd);
        ::unlinkat(dirFd, name.c_str(), 0);
        fd = -1;
    }
    return fd;
}

// WriteAtomic inside an open folder; `shown` names the file in messages.
bool WriteAtomicIn(int dirFd, const std::string& name, std::span<const uint8_t> bytes, const fs::path& shown) {
    std::string tmp;
    // The temporary file must be in the same folder as the target, as a rename is atomic only
    // within one file system.
    const int fd = CreateTemporaryIn(dirFd, name, tmp);
    if (fd < 0) {
        Debug::LogError("Cannot write " + shown.string() + ": " + Errno());
        return false;
    }
    // For failures before the rename has succeeded: the temporary name still exists and has to go,
    // while the target keeps its old content.
    auto fail = [&](const std::string& what) {
        Debug::LogError(what + shown.string() + ": " + Errno());
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return false;
    };
    if (!WriteFully(fd, bytes)) {
        ::close(fd);
        return fail("Cannot write ");
    }
    // The data must reach the disk before the rename. In the other order a power cut could leave
    // the target's name on a file whose content was never written.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("Cannot flush ");
    }
    // Some file systems report a failed write only at close, so this result counts as well.
    if (::close(fd) != 0)
        return fail("Cannot flush ");
    if (::renameat(dirFd, tmp.c_str(), dirFd, name.c_str()) != 0)
        return fail("Cannot replace ");
    // The rename has already happened, so there is no temporary name left to remove. False here
    // means that the new content is in place but may not survive a power cut.
    if (::fsync(dirFd) != 0) {
        Debug::LogError("Cannot flush the folder of " + shown.string() + ": " + Errno());
        return false;
    }
    return true;
}

}  // namespace

TemporaryFile CreateTemporary(const fs::path& target, std::string& error) {
    TemporaryFile file;
    std::string name;
    const int dirFd = OpenFolderOf(target);
    // When the folder cannot be opened, errno from that open is what the message below reports.
    const int fd = dirFd < 0 ? -1 : CreateTemporaryIn(dirFd, target.filename().string(), name);
    // Built before the folder is closed, since close may change errno. On success `error` is
    // emptied.
    error = fd < 0 ? "cannot write " + target.string() + ": " + Errno() : "";
    if (dirFd >= 0)
        ::close(dirFd);
    if (fd < 0)
        return file;
    file.fd.reset(fd);
    // The folder's descriptor is not kept, so the path is stored whole for writers that open the
    // file by name, and for Commit and Discard.
    file.path = target.parent_path() / name;
    file.target = target;
    return file;
}

bool Commit(TemporaryFile& file, std::string& error) {
    auto fail = [&](const char* what) {
        // The message comes first because Discard makes system calls that may change errno.
        error = what + file.target.string() + ": " + Errno();
        Discard(file);
        return false;
    };
    // Covers the empty result of a failed CreateTemporary, and also a second Commit, because the
    // first one gave up the descriptor.
    if (!file.fd) {
        error = "cannot write " + file.target.string() + ": it has no temporary file";
        return false;
    }
    // fsync flushes the file and not just what went through this descriptor, so bytes written by
    // another writer that opened the path are included. That writer must have handed over its own
    // buffers before Commit is called.
    if (::fsync(file.fd.get()) != 0)
        return fail("cannot flush ");
    // release takes the descriptor out of its owner before close, so the reset in Discard cannot
    // close the same number a second time after a failure.
    if (::close(file.fd.release()) != 0)
        return fail("cannot flush ");
    if (::rename(file.path.c_str(), file.target.c_str()) != 0)
        return fail("cannot replace ");
    // The target is already replaced at this point, so Discard would have nothing to remove and is
    // not called.
    if (!SyncFolder(file.target.parent_path())) {
        error = "cannot flush the folder of " + file.target.string() + ": " + Errno();
        return false;
    }
    return true;
}

void Discard(TemporaryFile& file) {
    file.fd.reset();
    // An empty path means there is nothing to remove. Clearing it afterwards makes a second
    // Discard harmless, even if another file has taken the name since.
    if (!file.path.empty())
        ::unlink(file.path.c_str());
    file.path.clear();
}

bool WriteAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    const fs::path dir = path.parent_path();
    // The error code is not looked at: if the folder could not be made, opening it just below
    // fails and that reason is logged.
    if (!dir.empty())
        fs::create_directories(dir, ec);
    const int dirFd = OpenFolderOf(path);
    if (dirFd < 0) {
        Debug::LogError("Cannot write " + path.string() + ": " + Errno());
        return false;
    }
    const bool ok = WriteAtomicIn(dirFd, path.filename().string(), bytes, path);
    ::close(dirFd);
    return ok;
}

bool WriteAtomic(const fs::path& path, std::string_view text) {
    return WriteAtomic(path, AsBytes(text));
}

bool WriteAtomic(const FolderHandle& folder, std::string_view name, std::span<const uint8_t> bytes) {
    std::string error;
    if (!IsPlainName(name, folder, &error)) {
        Debug::LogError("Cannot write " + std::string(name) + ": " + error);
        return false;
    }
    // The view need not end in a zero byte, which the system calls require, so it is copied into a
    // string.
    return WriteAtomicIn(folder.fd(), std::string(name), bytes, folder.path() / name);
}

bool WriteAtomic(const FolderHandle& folder, std::string_view name, std::string_view text) {
    return WriteAtomic(folder, name, AsBytes(text));
}

// The source gives up its descriptor; otherwise both destructors would close the same number,
// which may belong to another file by then.
ReadableFile::ReadableFile(ReadableFile&& other) noexcept : fd(other.fd), size(other.size) {
    other.fd = -1;
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    // Without this test, assigning an object to itself would close the descriptor and then keep
    // its number.
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = other.fd;
        size = other.size;
        other.fd = -1;
    }
    return *this;
}

ReadableFile::~ReadableFile() {
    if (fd >= 0)
        ::close(fd);
}

namespace {

// Opens `name` in the folder `dirFd` (or a path with AT_FDCWD) for reading without ever blocking; with
// `followLink` false a link in its place is refused.
ReadableFile OpenIn(int dirFd, const std::string& name, bool followLink, const fs::path& shown, std::string& error) {
    ReadableFile file;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer that never comes; the type check follows.
    const int fd =
        ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // With O_NOFOLLOW, ELOOP means the last part of the name is a link. When links are
        // followed it means a chain of links that is too long, so the general message is used.
        error = errno == ELOOP && !followLink ? shown.string() + " is a link, and links are not followed here"
                                              : "cannot open " + shown.string() + ": " + Errno();
        return file;
    }
    struct stat st {};
    // Asks the open descriptor and not the name, so the type and size belong to the very file that
    // will be read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + shown.string() + ": " + Errno();
        ::close(fd);
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        error = shown.string() + " is " + KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return file;
    }
    // The flag was needed only for the open; reads afterwards use the ordinary mode.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Ownership passes to the result only here, which is why the failure paths above close the
    // descriptor themselves.
    file.fd = fd;
    file.size = static_cast<uint64_t>(st.st_size);
    return file;
}

// Takes the file by value, so its descriptor is closed on every return. `why` is the reason the
// open failed and is used only when `file` is empty.
std::optional<std::vector<uint8_t>> ReadOpened(ReadableFile file, const fs::path& shown, uint64_t maxBytes,
                                               std::string why, std::string* error) {
    auto failed = [&](std::string reason) -> std::optional<std::vector<uint8_t>> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    if (!file)
        return failed(why);
    if (file.size > maxBytes)
        return failed(shown.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    // The size is a hint only (files under /sys say 4096, a file may grow): read to the end, within the limit.
    // The end is found with a small read, so a file of the size it says is read into place without a copy.
    std::vector<uint8_t> data(static_cast<size_t>(file.size));
    size_t have = 0;
    uint8_t probe[4096];
    for (;;) {
        // For a 10 byte file the first read can fill `data`, the next goes to `probe` and returns
        // 0, and the loop ends. A file that reports 4096 but holds 5 never gets full and is cut to
        // 5 at the end. One that reports 0 goes through `probe` from the start.
        const bool full = have == data.size();
        uint8_t* dst = full ? probe : data.data() + have;
        const size_t room = full ? sizeof probe : data.size() - have;
        ssize_t n = ::read(file.fd, dst, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed("cannot read " + shown.string() + ": " + Errno());
        }
        if (n == 0)
            break;
        if (full) {
            // The check above covered only the reported size; this one stops a file that grows or
            // reports too little before the extra bytes are stored.
            if (data.size() + static_cast<size_t>(n) > maxBytes)
                return failed(shown.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
            data.insert(data.end(), probe, probe + n);
        }
        // After an insert `have` equals the new size again, so the next read goes to `probe` too.
        have += static_cast<size_t>(n);
    }
    data.resize(have);
    return data;
}

std::optional<std::string> AsText(std::optional<std::vector<uint8_t>> bytes) {
    if (!bytes)
        return std::nullopt;
    // The bytes are taken as they are: there is no check of the encoding, and zero bytes stay in
    // the string.
    return std::string(bytes->begin(), bytes->end());
}

bool AppendIn(int dirFd, const std::string& name, std::string_view bytes, const fs::path& shown, std::string& error) {
    // O_APPEND moves each write to the current end of the file. O_NONBLOCK keeps a FIFO from
    // holding up the open, and O_NOFOLLOW refuses a link in the last part of the name only.
    const int fd = ::openat(dirFd, name.c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? shown.string() + " is a link, and links are not followed here"
                               : "cannot append to " + shown.string() + ": " + Errno();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = shown.string() + " is " + KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return false;
    }
    // fdatasync also flushes the new size, which is needed to read the added bytes back. After a
    // failure part of them may already be in the file, as nothing is cut off again.
    bool ok = WriteFully(fd, AsBytes(bytes)) && ::fdatasync(fd) == 0;
    if (!ok)
        error = "cannot append to " + shown.string() + ": " + Errno();
    ::close(fd);
    return ok;
}

// Renames `name` in the folder `dirFd` to the first free "<name>.bad[.N]"; never replaces what holds a name.
std::optional<fs::path> SetAsideIn(int dirFd, const std::string& name, const fs::path& shown) {
    constexpr int kNames = 100;
    for (int i = 0; i < kNames; ++i) {
        // Tries ".bad", then ".bad.1" up to ".bad.99", so "a.json" becomes "a.json.bad" or, when
        // that is taken, "a.json.bad.1".
        const std::string suffix = i == 0 ? std::string(".bad") : ".bad." + std::to_string(i);
        const std::string bad = name + suffix;
        fs::path kept = shown;
        kept += suffix;
        // RENAME_NOREPLACE: an earlier damaged file, a link, or whatever else holds the name is never replaced.
        if (::renameat2(dirFd, name.c_str(), dirFd, bad.c_str(), RENAME_NOREPLACE) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL) {
            // A file system without RENAME_NOREPLACE: a hard link never replaces either, and the name is then
            // dropped; without hard links, check and rename (only this app writes the folder).
            if (::linkat(dirFd, name.c_str(), dirFd, bad.c_str(), 0) == 0) {
                ::unlinkat(dirFd, name.c_str(), 0);
                return kept;
            }
            if (errno == EEXIST)
                continue;
            // Reached when the link failed for a reason other than a taken name. A plain rename
            // would replace whatever holds the name, so it is looked up first, without following a
            // link, so that one that leads nowhere also counts as taken.
            struct stat st {};
            if (::fstatat(dirFd, bad.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                continue;
            if (::renameat(dirFd, name.c_str(), dirFd, bad.c_str()) == 0)
                return kept;
        }
        // Also the end for a file that does not exist: a further suffix could not help, so the
        // loop is left.
        Debug::LogError("Cannot set aside " + shown.string() + ": " + Errno());
        return std::nullopt;
    }
    Debug::LogError("Cannot set aside " + shown.string() + ": " + std::to_string(kNames) +
                    " damaged copies are kept there already");
    return std::nullopt;
}

}  // namespace

ReadableFile OpenForReading(const fs::path& path, std::string& error) {
    // Only this path variant follows a link to its file; the FolderHandle variant passes false and
    // refuses one.
    return OpenIn(AT_FDCWD, path.string(), true, path, error);
}

std::optional<std::vector<uint8_t>> ReadAll(const fs::path& path, uint64_t maxBytes, std::string* error) {
    std::string why;
    ReadableFile file = OpenForReading(path, why);
    return ReadOpened(std::move(file), path, maxBytes, std::move(why), error);
}

std::optional<std::string> ReadText(const fs::path& path, uint64_t maxBytes, std::string* error) {
    return AsText(ReadAll(path, maxBytes, error));
}

bool Append(const fs::path& path, std::string_view bytes, std::string& error) {
    // AT_FDCWD makes a relative path start from the current folder, and an absolute path ignores
    // it.
    return AppendIn(AT_FDCWD, path.string(), bytes, path, error);
}

std::optional<fs::path> SetAside(const fs::path& path) {
    std::optional<fs::path> kept = SetAsideIn(AT_FDCWD, path.string(), path);
    // The file has moved by now, so its new path is returned whatever the flush gives.
    if (kept)
        SyncFolder(path.parent_path());
    return kept;
}

ReadableFile OpenForReading(const FolderHandle& folder, std::string_view name, std::string& error) {
    if (!IsPlainName(name, folder, &error))
        return {};
    return OpenIn(folder.fd(), std::string(name), false, folder.path() / name, error);
}

std::optional<std::vector<uint8_t>> ReadAll(const FolderHandle& folder, std::string_view name, uint64_t maxBytes,
                                            std::string* error) {
    std::string why;
    ReadableFile file = OpenForReading(folder, name, why);
    return ReadOpened(std::move(file), folder.path() / name, maxBytes, std::move(why), error);
}

std::optional<std::string> ReadText(const FolderHandle& folder, std::string_view name, uint64_t maxBytes,
                                    std::string* error) {
    return AsText(ReadAll(folder, name, maxBytes, error));
}

bool Append(const FolderHandle& folder, std::string_view name, std::string_view bytes, std::string& error) {
    if (!IsPlainName(name, folder, &error))
        return false;
    return AppendIn(folder.fd(), std::string(name), bytes, folder.path() / name, error);
}

std::optional<fs::path> SetAside(const FolderHandle& folder, std::string_view name) {
    std::string error;
    if (!IsPlainName(name, folder, &error)) {
        Debug::LogError("Cannot set aside " + std::string(name) + ": " + error);
        return std::nullopt;
    }
    std::optional<fs::path> kept = SetAsideIn(folder.fd(), std::string(name), folder.path() / name);
    if (kept)
        ::fsync(folder.fd());
    return kept;
}

bool Exists(const FolderHandle& folder, std::string_view name) {
    struct stat st {};
    // False also for a name that is not plain or a folder that is not open. The temporary string
    // lives until the end of the whole expression, so its c_str stays valid during the call.
    return IsPlainName(name, folder, nullptr) &&
           ::fstatat(folder.fd(), std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Move(const fs::path& from, const FolderHandle& to, std::string_view name, std::string& error) {
    if (!IsPlainName(name, to, &error))
        return false;
    // A rename cannot cross file systems and nothing is copied instead, so such a move fails and
    // the source stays.
    if (::renameat2(AT_FDCWD, from.c_str(), to.fd(), std::string(name).c_str(), RENAME_NOREPLACE) != 0) {
        error = "cannot move " + from.string() + " to " + (to.path() / name).string() + ": " + Errno();
        return false;
    }
    ::fsync(to.fd());
    SyncFolder(from.parent_path());
    return true;
}

bool Remove(const FolderHandle& folder, std::string_view name) {
    if (!IsPlainName(name, folder, nullptr))
        return false;
    // A name that is already gone counts as removed. Without AT_REMOVEDIR a folder is refused, so
    // this returns false for one.
    if (::unlinkat(folder.fd(), std::string(name).c_str(), 0) != 0 && errno != ENOENT)
        return false;
    ::fsync(folder.fd());
    return true;
}

std::vector<std::string> Names(const FolderHandle& folder) {
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so a duplicate is handed over and the folder's
    // own stays open. Duplicates share one read position, which is why the listing is rewound
    // before it is read.
    const int fd = folder ? ::dup(folder.fd()) : -1;
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    // An unreadable folder gives the same empty list as an empty one. fdopendir takes the
    // descriptor over only when it succeeds, so it is closed here.
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        // Copied, because the entry may be overwritten by the next readdir.
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<uint64_t> RegularFileSize(const FolderHandle& folder, std::string_view name) {
    struct stat st {};
    if (!IsPlainName(name, folder, nullptr) ||
        ::fstatat(folder.fd(), std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool IsTemporaryName(std::string_view name) {
    const size_t marker = name.rfind(kTempMarker);
    // In ".a.qcmtmp-Ab3dE9" the marker starts at 2 and the length is 2 + 8 + 6 = 16. A start of at
    // least 2 demands a target name between the dot and the marker. Only the number of the last
    // six characters is checked, not which they are.
    return !name.empty() && name[0] == '.' && marker != std::string_view::npos && marker >= 2 &&
           name.size() == marker + kTempMarker.size() + 6;
}

size_t RemoveStaleTemporaries(const fs::path& folder, const std::function<bool(const fs::path&)>& isOwnFile) {
    // An earlier version's "<name>.tmp<digits>", for a <name> that is one of the app's own files.
    auto isOlderTemporary = [&](const fs::path& relative) {
        const std::string name = relative.filename().string();
        const size_t old = name.rfind(".tmp");
        // At most 10 characters from ".tmp" on allows up to six digits. "a.json.tmp42" has 6
        // there, and isOwnFile is then asked about "a.json". Without isOwnFile no older name
        // matches.
        return isOwnFile && old != std::string::npos && old > 0 && name.size() - old <= 10 &&
               AllDigits(std::string_view(name).substr(old + 4)) &&
               isOwnFile(relative.parent_path() / name.substr(0, old));
    };
    size_t removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Entries directly in `folder` have depth 0, so files down to "folder/a/b/file" are looked
        // at and folders beside that file are not entered.
        if (it.depth() >= 2)
            it.disable_recursion_pending();
        std::error_code typeError;
        // is_regular_file looks through a link to its target, so links need their own test. An
        // entry whose type cannot be read is skipped without ending the walk.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        const fs::path relative = it->path().lexically_relative(folder);
        if (IsTemporaryName(relative.filename().string()) || isOlderTemporary(relative)) {
            std::error_code removeError;
            // Only real removals count; a file that cannot be removed stays and the walk goes on.
            if (fs::remove(it->path(), removeError))
                ++removed;
        }
    }
    return removed;
}

}  // namespace engine::Files
