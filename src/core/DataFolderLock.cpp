/*
 * Guards the data folder with a non-blocking flock on a lock file inside it, held through the
 * descriptor in mFd until the destructor closes it. The public constructor is the app's way in: it
 * creates the file if needed, takes the exclusive lock and then clears stale temporaries, using
 * IsOwnFileOfEarlierVersions to recognise old names. ForTool only opens a file that already exists
 * and cleans nothing up. Both refuse anything but a regular file before they lock.
 */
#include "core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"

namespace {

// The app's own files, whose leftovers under "<name>.tmp<digits>" (the temporary names of earlier versions) are the
// app's to remove.
bool IsOwnFileOfEarlierVersions(const std::filesystem::path& relative) {
    static const char* const kNames[] = {"comics.dat",
                                         "qmccs.dat",
                                         "settings.txt",
                                         "recovery.data",
                                         "analytics/queue.jsonl",
                                         "analytics/installation_id",
                                         "markers/QuillmoorComicStudio.dat",
                                         "markers/QuillmoorComicStudio.xml"};
    // The generic form has forward slashes, as the names in the list do.
    const std::string name = relative.generic_string();
    for (const char* own : kNames) {
        if (name == own)
            return true;
    }
    // comic_<id>.data, and in the restore bin trash/comic_<id>.data, .entry and .deleted
    std::string_view file = name;
    const bool inBin = file.starts_with("trash/");
    if (inBin)
        file.remove_prefix(6);
    constexpr std::string_view prefix = "comic_";
    for (std::string_view suffix : {".data", ".entry", ".deleted"}) {
        // Outside the bin only .data counts. The size must exceed prefix plus suffix, so the id
        // has at least one character: "comic_.data" is refused.
        if ((!inBin && suffix != ".data") || file.size() <= prefix.size() + suffix.size() ||
            !file.starts_with(prefix) || !file.ends_with(suffix))
            continue;
        const std::string_view id = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        // "comic_-12.data" passes, "comic_1a.data" does not.
        if (id.find_first_not_of("-0123456789") == std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // An existing lock file is reused, because the flock and not the file's presence marks the
    // folder as taken. O_CLOEXEC keeps the descriptor out of programs the app starts, which would
    // otherwise hold the lock on after the app ends.
    mFd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    if (mFd < 0 || ::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = mFd < 0 ? std::strerror(errno) : "it is not a regular file";
        if (mFd >= 0)
            ::close(mFd);
        throw std::runtime_error("cannot lock the data folder " + folder.string() + " (" + file.string() + ": " + why +
                                 ")");
    }
    if (::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno. The close is needed here: a constructor that
        // throws never gets its destructor run.
        const int error = errno;
        ::close(mFd);
        if (error == EWOULDBLOCK) {
            throw std::runtime_error("another copy of the app is already using the data folder " + folder.string() +
                                     "; close it first, or give this one another folder with --data-dir");
        }
        throw std::runtime_error("cannot lock the data folder " + folder.string() + ": " + std::strerror(error));
    }
    // Must follow the flock, or it could delete a temporary that another running copy is still
    // writing.
    if (size_t removed = engine::Files::RemoveStaleTemporaries(folder, IsOwnFileOfEarlierVersions)) {
        engine::Debug::Log("Removed " + std::to_string(removed) +
                           " temporary file(s) left by an earlier run that ended in the middle of a write.");
    }
}

std::unique_ptr<DataFolderLock> DataFolderLock::ForTool(const std::filesystem::path& folder, Access access) {
    const std::filesystem::path file = folder / kFileName;
    // Without O_NONBLOCK, opening a named pipe for reading would hang here before the file type
    // check.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing folder ends here too, not just a missing lock file.
        if (errno == ENOENT)
            return nullptr;
        throw std::runtime_error("cannot lock the data folder " + folder.string() + " (" + file.string() + ": " +
                                 std::strerror(errno) + ")");
    }
    // Owned from here on, so the throws below close the descriptor.
    std::unique_ptr<DataFolderLock> lock(new DataFolderLock(fd));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        throw std::runtime_error("cannot lock the data folder " + folder.string() + " (" + file.string() +
                                 ": it is not a regular file)");
    }
    // Shared locks coexist, so several reading tools can run at once, but each of them keeps a
    // writing tool and the app's constructor out.
    if (::flock(fd, (access == Access::Write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            throw std::runtime_error("the app is using the data folder " + folder.string() +
                                     "; close it first, then try again");
        }
        throw std::runtime_error("cannot lock the data folder " + folder.string() + ": " + std::strerror(errno));
    }
    return lock;
}

DataFolderLock::~DataFolderLock() {
    if (mFd >= 0)
        ::close(mFd);
}
