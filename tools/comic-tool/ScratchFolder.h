#pragma once
// A private folder for one run of a command (mkdtemp: a fresh name only this user can enter), locked with flock
// while the run lasts and removed with everything in it when the run ends. A run that was killed leaves its folder
// unlocked, and the next run of a command that uses the same parent folder and prefix removes it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ScratchFolder {
public:
    // Makes "<parent>/<prefix>XXXXXX" after removing the unlocked ones an earlier run left there. Throws
    // std::runtime_error naming the folder when it cannot be made.
    ScratchFolder(const std::filesystem::path& parent, const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    // Writes a new file of that name into the folder (created exclusively, so nothing planted is followed) and
    // returns its path. Throws std::runtime_error when it cannot be written.
    std::filesystem::path Add(const std::string& name, const std::vector<uint8_t>& bytes) const;

    // Removes the folders "<parent>/<prefix>*" of this user that no running command holds; returns how many.
    static int RemoveLeftovers(const std::filesystem::path& parent, const std::string& prefix);

private:
    std::filesystem::path mPath;
    int mFd = -1;
};
