/*
 * Gives a run its own working folder and clears away those of dead runs, with an flock on the
 * folder itself as the sign of life. The constructor sweeps first, then creates, opens and locks;
 * the open descriptor keeps the lock until the destructor closes it. Sweep and constructor open
 * folders through one helper, so both refuse links and folders of another user.
 */
#include "ScratchFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The folder opened without following a link, when it is a real folder of this user.
int OpenOwnFolder(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::getuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

ScratchFolder::ScratchFolder(const fs::path& parent, const std::string& prefix) {
    RemoveLeftovers(parent, prefix);
    std::string name = (parent / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a working folder in " + parent.string() + ": " + std::strerror(errno));
    mPath = name;
    mFd = OpenOwnFolder(mPath);
    if (mFd < 0 || ::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
        const std::string why = std::strerror(errno);
        std::error_code ec;
        fs::remove_all(mPath, ec);
        throw std::runtime_error("cannot hold the working folder " + mPath.string() + ": " + why);
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The folder is removed while its lock is still held, so another run's sweep cannot take it
    // for abandoned halfway; the error code keeps the destructor from throwing.
    fs::remove_all(mPath, ec);
    if (mFd >= 0)
        ::close(mFd);
}

fs::path ScratchFolder::Add(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path file = mPath / name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            break;
        // An interrupted write adds nothing and is tried again; a short one goes on from where it
        // stopped.
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    const std::string why = std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    if (fd < 0 || done < bytes.size())
        throw std::runtime_error("cannot write " + file.string() + ": " + why);
    return file;
}

int ScratchFolder::RemoveLeftovers(const fs::path& parent, const std::string& prefix) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkdtemp replaces the six X's and keeps the length, so the prefix "comic-tool-pdf-" of 15
        // characters matches only names of 21; a longer name with the same start is left alone.
        if (name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + 6)
            continue;
        const int fd = OpenOwnFolder(it->path());
        if (fd < 0)
            continue;
        // A folder whose lock is free belongs to no running command.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code removeError;
            if (fs::remove_all(it->path(), removeError) > 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}
