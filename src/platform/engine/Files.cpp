/*
 * Writes, reads, appends to and tidies files through POSIX calls. Replacing a file goes through a
 * temporary one in the same folder that is flushed and then renamed, and the name pattern used
 * there is the one the cleanup at the end looks for. Reading opens the file first and checks its
 * type on the open descriptor, then reads to the end under a byte limit. Writers log or hand back
 * the errno text, so that text has to be taken before another system call can overwrite it.
 */
#include "platform/engine/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/engine/Debug.h"

namespace engine::Files {

namespace fs = std::filesystem;

namespace {

// Shared by WriteAtomic, which builds names with it, and IsTemporaryName, which recognises them.
// After a change here, leftovers that carry the present marker are no longer found by
// RemoveStaleTemporaries.
constexpr std::string_view kTempMarker = ".qcmtmp-";

// Reads errno at the moment of the call, so call it before close, unlink or anything else that may
// set errno again.
std::string Errno() {
    return std::strerror(errno);
}

// Loops because write may accept only part of the bytes: with 10 to write and 4 accepted, the next
// round starts at offset 4 with 6 left. A signal that interrupts the call (EINTR) is retried. On
// false, some of the bytes may already be in the file.
bool WriteFully(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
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
    // The parent path of a bare file name is empty, which stands for the current folder here, as
    // open does not accept an empty path.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The words complete the sentence "<path> is ..., not a regular file" in the error texts.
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

// An empty string is refused, so a name that ends in a plain ".tmp" does not count as one of the
// older temporaries.
bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char ch : s) {
        if (ch < '0' || ch > '9')
            return false;
    }
    return true;
}

}  // namespace

bool WriteAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    fs::path dir = path.parent_path();
    // The error code is not looked at: if the folder could not be made, mkostemp below fails and
    // reports it.
    if (!dir.empty())
        fs::create_directories(dir, ec);
    // mkostemp creates the file with O_CREAT|O_EXCL under a random name: a planted file or link is never opened.
    std::string tmp = (dir / ("." + path.filename().string() + std::string(kTempMarker) + "XXXXXX")).string();
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Debug::LogError("Cannot write " + path.string() + ": " + Errno());
        return false;
    }
    // Logs before unlinking, since unlink may change the errno that the message quotes.
    auto fail = [&](const std::string& what) {
        Debug::LogError(what + path.string() + ": " + Errno());
        ::unlink(tmp.c_str());
        return false;
    };
    // mkostemp creates the file readable by its owner only (0600), so the mode is widened before
    // the file takes its final name.
    if (::fchmod(fd, 0644) != 0 || !WriteFully(fd, bytes)) {
        ::close(fd);
        return fail("Cannot write ");
    }
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // new name pointing at missing data.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("Cannot flush ");
    }
    // Some file systems report a delayed write error only at close, so its result counts too.
    if (::close(fd) != 0)
        return fail("Cannot flush ");
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail("Cannot replace ");
    // At this point the new contents already stand under the final name; false means only that the
    // rename may not survive a power cut.
    if (!SyncFolder(dir)) {
        Debug::LogError("Cannot flush the folder of " + path.string() + ": " + Errno());
        return false;
    }
    return true;
}

bool WriteAtomic(const fs::path& path, std::string_view text) {
    return WriteAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The source gives up its descriptor, so its destructor does not close the file that the new
// handle now owns.
ReadableFile::ReadableFile(ReadableFile&& other) noexcept : fd(other.fd), size(other.size) {
    other.fd = -1;
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    // Without this test a self-assignment would close the descriptor it is about to keep.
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

ReadableFile OpenForReading(const fs::path& path, std::string& error) {
    ReadableFile file;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer that never comes; the type check follows.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + Errno();
        return file;
    }
    struct stat st {};
    // The type is checked on the descriptor, not on the path, so it belongs to the very file that
    // was opened even if the name is changed meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + path.string() + ": " + Errno();
        ::close(fd);
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path.string() + " is " + KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return file;
    }
    // Once the file is known to be regular, the flag has done its work and is cleared, so later
    // reads use the ordinary mode.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.fd = fd;
    file.size = static_cast<uint64_t>(st.st_size);
    return file;
}

std::optional<std::vector<uint8_t>> ReadAll(const fs::path& path, uint64_t maxBytes, std::string* error) {
    std::string why;
    auto failed = [&](std::string reason) -> std::optional<std::vector<uint8_t>> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    ReadableFile file = OpenForReading(path, why);
    if (!file)
        return failed(why);
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (file.size > maxBytes)
        return failed(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    // The size is a hint only (files under /sys say 4096, a file may grow): read to the end, within the limit.
    // The end is found with a small read, so a file of the size it says is read into place without a copy.
    std::vector<uint8_t> data(static_cast<size_t>(file.size));
    size_t have = 0;
    uint8_t probe[4096];
    for (;;) {
        // While the buffer has room, reads go straight into it; once it is full, they go to the
        // probe. A 10-byte file is read into place, then a probe read returns 0 and ends the loop.
        // A file that says 4096 but holds 5 bytes never fills the buffer and is cut to 5 below.
        const bool full = have == data.size();
        uint8_t* dst = full ? probe : data.data() + have;
        const size_t room = full ? sizeof probe : data.size() - have;
        ssize_t n = ::read(file.fd, dst, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed("cannot read " + path.string() + ": " + Errno());
        }
        if (n == 0)
            break;
        if (full) {
            // Only growth past the stated size needs this test, because the buffer itself was
            // within the limit. It comes before the insert, so the buffer never exceeds
            // `maxBytes`. After the insert the buffer is full again, so the next read uses the
            // probe too.
            if (data.size() + static_cast<size_t>(n) > maxBytes)
                return failed(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
            data.insert(data.end(), probe, probe + n);
        }
        have += static_cast<size_t>(n);
    }
    data.resize(have);
    return data;
}

// The bytes are taken over unchanged: no encoding check, no line-end conversion, and zero bytes
// stay in the string.
std::optional<std::string> ReadText(const fs::path& path, uint64_t maxBytes, std::string* error) {
    auto bytes = ReadAll(path, maxBytes, error);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Append(const fs::path& path, std::string_view bytes, std::string& error) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_NONBLOCK keeps it from waiting on a FIFO that has no reader.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot append to " + path.string() + ": " + Errno();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path.string() + " is " + KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return false;
    }
    // Nothing is rolled back on failure, so part of the bytes may remain at the end of the file.
    bool ok =
        WriteFully(fd, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) && ::fdatasync(fd) == 0;
    if (!ok)
        error = "cannot append to " + path.string() + ": " + Errno();
    ::close(fd);
    return ok;
}

std::optional<fs::path> SetAside(const fs::path& path) {
    constexpr int kNames = 100;
    // Tries "x.bad", then "x.bad.1" up to "x.bad.99", 100 names in all, and gives up when each is
    // taken.
    for (int i = 0; i < kNames; ++i) {
        fs::path bad = path;
        bad += i == 0 ? std::string(".bad") : ".bad." + std::to_string(i);
        // RENAME_NOREPLACE: an earlier damaged file, or whatever else holds the name, is never replaced.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, bad.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolder(path.parent_path());
            return bad;
        }
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL) {
            // A file system without RENAME_NOREPLACE: check, then rename (only this app writes the folder).
            struct stat st {};
            if (::lstat(bad.c_str(), &st) == 0)
                continue;
            if (::rename(path.c_str(), bad.c_str()) == 0)
                return bad;
        }
        // Reached when the move failed for a reason other than a taken name, so another name would
        // not help.
        Debug::LogError("Cannot set aside " + path.string() + ": " + Errno());
        return std::nullopt;
    }
    Debug::LogError("Cannot set aside " + path.string() + ": " + std::to_string(kNames) +
                    " damaged copies are kept there already");
    return std::nullopt;
}

bool IsTemporaryName(std::string_view name) {
    // Ours: ".<name>.qcmtmp-XXXXXX"; older runs wrote "<name>.tmp<digits>".
    size_t marker = name.rfind(kTempMarker);
    // The last six characters are what mkostemp put in place of the X's. In ".a.qcmtmp-Ab12Cd" the
    // marker starts at 2 and is 8 long, and 2 + 8 + 6 is the full length of 16. A marker position
    // of at least 2 means that a name stands after the leading dot.
    if (!name.empty() && name[0] == '.' && marker != std::string_view::npos && marker >= 2 &&
        name.size() == marker + kTempMarker.size() + 6) {
        return true;
    }
    size_t old = name.rfind(".tmp");
    // ".tmp" takes 4 of the 10 characters allowed, which leaves one to six digits: "a.tmp123"
    // matches, "a.tmp1234567" does not.
    return old != std::string_view::npos && old > 0 && name.size() - old <= 10 && AllDigits(name.substr(old + 4));
}

size_t RemoveStaleTemporaries(const fs::path& folder) {
    size_t removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Entries directly in `folder` have depth 0. Folders found at depth 2 are not entered, so
        // files are looked at down to two folders below it.
        if (it.depth() >= 2)
            it.disable_recursion_pending();
        std::error_code typeError;
        // is_regular_file follows links, so links are ruled out separately.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        if (IsTemporaryName(it->path().filename().string())) {
            std::error_code removeError;
            if (fs::remove(it->path(), removeError))
                ++removed;
        }
    }
    return removed;
}

}  // namespace engine::Files
