#pragma once
// The restore bin: comics deleted from My Comics, kept in "trash/" in the data folder for KEEP_DAYS days and then
// removed at the first start after that. A comic in the bin is three files named after the id it had: its comic
// file as it was ("comic_<id>.data", moved there), its list entry ("comic_<id>.entry", a comic list holding that
// one entry, cover picture and all) and when it was deleted ("comic_<id>.deleted", the device clock's seconds as
// text). The comic list and the comic files in the data folder keep their meaning: the bin is beside them.
//
// The folder is held open and no link in it is followed, as in the app's other folders.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comic/ComicData.h"
#include "comic/ComicFileData.h"
#include "platform/engine/FolderHandle.h"

class ComicTrash {
public:
    static constexpr const char* FOLDER = "trash";
    static constexpr int KEEP_DAYS = 30;

    struct Entry {
        int id = 0;                            // the id the comic had, naming its files in the bin
        std::shared_ptr<ComicFileData> cover;  // its list entry
        int64_t deletedAt = 0;                 // device clock seconds
    };

    // The bin of the data folder `dataFolder`, made when `create` is set and it is missing. An unusable bin (a
    // link or a file in its place) holds nothing and takes nothing.
    ComicTrash(const std::filesystem::path& dataFolder, bool create);
    explicit operator bool() const { return static_cast<bool>(mFolder); }

    // Names a file of comic `id` in the bin would have.
    static std::string ComicName(int id);
    static std::string EntryName(int id);
    static std::string DateName(int id);

    // Moves the comic file `file` of comic `id` in, with its list entry and the date; false (with a warning) when
    // it cannot be, the file then staying where it was.
    bool Put(int id, const std::filesystem::path& file, const ComicFileData& entry, int64_t now);
    // What the bin holds, the latest deleted first; a comic whose files are not all readable is left out.
    std::vector<Entry> List() const;
    // The comic file of a comic in the bin; throws serialization::FormatError when it cannot be read.
    std::shared_ptr<ComicData> ReadComic(int id) const;
    // Removes the files of comic `id` from the bin.
    void Remove(int id);
    // Removes what has been in the bin KEEP_DAYS days or more at `now`, and what was left half put in (an entry
    // without its comic file, by a run that ended in the middle of a delete). Returns how many comics went.
    size_t RemoveExpired(int64_t now);

private:
    std::optional<Entry> Read(int id) const;
    // The ids named by the files of the bin.
    std::vector<int> Ids() const;

    engine::FolderHandle mFolder;
};
