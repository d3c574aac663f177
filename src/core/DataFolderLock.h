#pragma once
// Holds an exclusive lock on the data folder ("comic-maker.lock" in it, by flock) for as long as it lives, so two
// running copies of the app never write the same files. Taking the lock also removes the temporary files that an
// earlier run left when it ended in the middle of a write: only the holder of the lock may.
#include <filesystem>

class DataFolderLock {
public:
    static constexpr const char* kFileName = "comic-maker.lock";

    // Throws std::runtime_error with a message for the user when another copy holds the lock or the lock file
    // cannot be made.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int mFd = -1;
};
