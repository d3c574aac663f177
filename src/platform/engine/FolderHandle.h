#pragma once
// A folder that the app makes inside its data folder (analytics/, markers/), held open by descriptor. The files in
// it are reached by name through the Files functions that take a FolderHandle, so a link planted in place of the
// folder or of one of its files never leads the app's reads and writes outside the data folder.
#include <filesystem>
#include <string>

#include "platform/engine/UniqueFd.h"

namespace engine {

class FolderHandle {
public:
    // Opens the folder `path`. The folders above its last part are followed as usual (the data folder itself may
    // be reached through a link); its last part never is: a link, or anything but a folder, in its place is
    // refused. With `create`, a missing folder is made (and the folders above it). On failure the handle is empty
    // and `error` names the folder and says why.
    static FolderHandle Open(const std::filesystem::path& path, bool create, std::string& error);

    explicit operator bool() const { return static_cast<bool>(mFd); }
    int fd() const { return mFd.get(); }
    // Where the folder is, for messages.
    const std::filesystem::path& path() const { return mPath; }

private:
    UniqueFd mFd;
    std::filesystem::path mPath;
};

}  // namespace engine
