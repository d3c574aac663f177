/*
 * Opens a folder by descriptor in two steps: first its parent, by path, then the last name
 * relative to that parent with links refused. Making the folder, opening it and finding out why
 * that failed all use the same parent descriptor, so they look in one directory even if the path
 * above is renamed meanwhile. A failure returns the empty handle with the error text set.
 */
#include "platform/engine/FolderHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

FolderHandle FolderHandle::Open(const fs::path& path, bool create, std::string& error) {
    FolderHandle folder;
    // "a/b/" names the folder b, as "a/b" does.
    fs::path clean = path.lexically_normal();
    if (!clean.has_filename() && clean.has_parent_path())
        clean = clean.parent_path();
    const std::string leaf = clean.filename().string();
    // An empty path, "/", "." and ".." all end here, since none leaves a last name to open below a
    // parent.
    if (leaf.empty() || leaf == "." || leaf == "..") {
        error = "cannot open the folder " + path.string() + ": it needs a name of its own";
        return folder;
    }
    const fs::path parent = clean.has_parent_path() ? clean.parent_path() : fs::path(".");
    if (create) {
        std::error_code ec;
        // The result is not checked here: if the parent is still missing, the open below fails and
        // reports it.
        fs::create_directories(parent, ec);
    }
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        error = "cannot open the folder " + parent.string() + ": " + std::strerror(errno);
        return folder;
    }
    // EEXIST is accepted because openat below judges whatever already holds the name.
    if (create && ::mkdirat(parentFd, leaf.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + clean.string() + ": " + std::strerror(errno);
        ::close(parentFd);
        return folder;
    }
    const int fd = ::openat(parentFd, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Saved at once, because fstatat and close may overwrite errno before the message is built.
    const int openError = errno;
    struct stat st {};
    const bool known = fd < 0 && ::fstatat(parentFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(parentFd);
    if (fd < 0) {
        if (known && S_ISLNK(st.st_mode))
            error = clean.string() + " is a link; the app does not follow links inside its data folder";
        else if (known)
            error = clean.string() + " is not a folder";
        else
            error = "cannot open the folder " + clean.string() + ": " + std::strerror(openError);
        return folder;
    }
    folder.mFd.reset(fd);
    folder.mPath = std::move(clean);
    return folder;
}

}  // namespace engine
