/*
 * Lists a folder for picking pictures and tells whether a path lies under a root. List reads the
 * disk and sorts what it finds, while IsWithin compares the paths as text only.
 */
#include "platform/devices/PictureFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "platform/devices/UserDirs.h"
#include "platform/graphics/PictureDecoder.h"

namespace devices {

namespace fs = std::filesystem;

fs::path PictureFolder::Root() {
    return UserDirs::Folder(UserDirs::kPictures, "Pictures");
}

std::vector<PictureFolder::SEntry> PictureFolder::List(const fs::path& folder, std::string& error) {
    std::vector<SEntry> entries;
    std::error_code ec;
    // With this option a folder that may not be read gives an empty list and no error.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return entries;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        // One stat that follows links: a linked folder or picture counts as what it points at.
        struct stat st {};
        // Fails for a link whose target is gone, which is then left out.
        if (::stat(path.c_str(), &st) != 0)
            continue;
        SEntry e;
        e.path = path;
        e.isFolder = S_ISDIR(st.st_mode);
        if (!e.isFolder && (!S_ISREG(st.st_mode) || !graphics::PictureDecoder::HasPictureName(path)))
            continue;
        e.modified = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        e.size = uint64_t(st.st_size);
        entries.push_back(std::move(e));
    }
    // A failed increment also ends the loop, so the error is picked up here; entries read before
    // it are still returned.
    if (ec)
        error = folder.string() + ": " + ec.message();
    // Folders first, then newest first; the name settles equal times so that the order is
    // definite.
    std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.path.filename() < b.path.filename();
    });
    return entries;
}

bool PictureFolder::IsWithin(const fs::path& folder, const fs::path& root) {
    // For root "/a", "/a/b/../c" gives "c" and is inside, "/a2" gives "../a2" and is not, and the
    // root itself gives "." and counts as inside. An empty result means that no relative path
    // exists.
    const fs::path inside = folder.lexically_normal().lexically_relative(root.lexically_normal());
    return !inside.empty() && *inside.begin() != "..";
}

}  // namespace devices
