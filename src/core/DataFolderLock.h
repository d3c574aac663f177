#pragma once
// Holds an exclusive lock on the data folder ("comic-maker.lock" in it, by flock) for as long as it lives, so two
// running copies of the app never write the same files. Taking the lock also removes the temporary files that an
// earlier run left when it ended in the middle of a write: only the holder of the lock may.
#include <filesystem>
#include <memory>

class DataFolderLock {
public:
    static constexpr const char* kFileName = "comic-maker.lock";

    // Throws std::runtime_error with a message for the user when another copy holds the lock or the lock file
    // cannot be made.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();

    enum class Access { Read, Write };
    // For a tool that works on a data folder the app may be using: takes the folder's lock, shared to read and
    // exclusive to write, without making the lock file or removing anything. A folder without a lock file has
    // never been opened by the app, and nothing is held for it (nullptr). Throws std::runtime_error, saying that
    // the app is using the folder, while the app holds the lock.
    static std::unique_ptr<DataFolderLock> ForTool(const std::filesystem::path& folder, Access access);

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : mFd(fd) {}

    int mFd = -1;
};
