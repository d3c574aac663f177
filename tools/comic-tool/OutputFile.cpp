/*
 * Decides whether a path may be written and whether it lies within a folder, by looking at the
 * file system without changing it. Check tests the name first, then what already stands there, and
 * looks at the parent folder only when nothing does. Its refusals are exceptions, while IsInside
 * answers with a bool.
 */
#include "OutputFile.h"

#include <stdexcept>
#include <string>

#include "ToolCommand.h"

namespace OutputFile {

namespace fs = std::filesystem;

namespace {

std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::symlink:
            return "a symbolic link";
        case fs::file_type::fifo:
            return "a named pipe (FIFO)";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "of an unknown kind";
    }
}

}  // namespace

void Check(const fs::path& path, std::string_view extension) {
    // The comparison includes the dot and is case-sensitive: with ".mp4", "a.MP4" is refused.
    if (!extension.empty() && path.extension() != extension)
        throw UsageError(path.string() + " does not end in " + std::string(extension));
    std::error_code ec;
    // symlink_status does not follow a link, so a link to a regular file is still seen as a link
    // and refused.
    const fs::file_type type = fs::symlink_status(path, ec).type();
    if (type == fs::file_type::directory)
        throw std::runtime_error(path.string() + " is a folder; give the name of a file to write");
    if (type == fs::file_type::regular)
        return;
    // The type is tested before `ec`, because a missing file may set `ec` too and is no error
    // here.
    if (type != fs::file_type::not_found) {
        if (ec)
            throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
        throw std::runtime_error(path.string() + " is " + KindOf(type) + ", not a regular file; it is left as it is");
    }
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // status follows links, so a link to a folder is accepted as the parent.
    const fs::file_status where = fs::status(folder, ec);
    if (where.type() == fs::file_type::not_found)
        throw std::runtime_error("cannot write " + path.string() + ": the folder " + folder.string() +
                                 " does not exist");
    if (ec)
        throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
    if (where.type() != fs::file_type::directory)
        throw std::runtime_error("cannot write " + path.string() + ": " + folder.string() + " is not a folder");
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::absolute(path), ec);
    const fs::path root = fs::weakly_canonical(fs::absolute(folder), ec);
    if (ec)
        return false;
    auto f = file.begin();
    // Compares whole path components, not characters: /d/app2/x.mp4 is not inside /d/app, since
    // "app2" differs from "app". The folder itself counts as inside.
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty())  // a trailing separator
            continue;
        if (f == file.end() || *f != *r)
            return false;
    }
    return true;
}

}  // namespace OutputFile
