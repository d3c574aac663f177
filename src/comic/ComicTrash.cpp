/*
 * Keeps deleted comics in a folder with no index: the file names are the only record of which ids
 * are there, so List and RemoveExpired scan the folder anew each time. The comic file decides
 * whether an id counts: Put moves it in last, Remove deletes it first, and an id without it is
 * skipped by List and cleared by RemoveExpired. The folder handle is the only state; when it is
 * unset, Put, List, Remove and RemoveExpired return without touching a file.
 */
#include "comic/ComicTrash.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "comic/ComicSerializer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/serialization/FormatError.h"

namespace {

constexpr int64_t kDay = 24 * 60 * 60;
constexpr uint64_t kMaxEntryBytes = 16u << 20;

// The id in a name "comic_<id><suffix>"; nothing for any other name.
std::optional<int> IdIn(const std::string& name, std::string_view suffix) {
    constexpr std::string_view prefix = "comic_";
    // At least one character must remain for the id: "comic_.data" has 11 characters, exactly
    // prefix plus suffix, and is refused.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    int id = 0;
    auto [end, error] = std::from_chars(first, last, id);
    // The number must fill the whole gap, so "comic_12.data" gives 12, while "comic_12x.data" or
    // an id too large for an int gives nothing.
    return error == std::errc() && end == last ? std::optional<int>(id) : std::nullopt;
}

std::optional<int64_t> ParseSeconds(const std::string& text) {
    int64_t seconds = 0;
    // Cuts the newline that Put writes after the number. For blank text the search returns npos,
    // adding 1 wraps to 0, and the empty range then fails to parse.
    const char* last = text.data() + text.find_last_not_of(" \n\r\t") + 1;
    auto [end, error] = std::from_chars(text.data(), last, seconds);
    return error == std::errc() && end == last && end != text.data() ? std::optional<int64_t>(seconds) : std::nullopt;
}

}  // namespace

ComicTrash::ComicTrash(const std::filesystem::path& dataFolder, bool create) {
    std::error_code ec;
    // Nothing is made for a bin that is only looked into.
    if (!create && !std::filesystem::exists(std::filesystem::symlink_status(dataFolder / FOLDER, ec)))
        return;
    std::string error;
    mFolder = engine::FolderHandle::Open(dataFolder / FOLDER, create, error);
    if (!mFolder)
        engine::Debug::LogWarning("The restore bin is not used: " + error);
}

std::string ComicTrash::ComicName(int id) {
    return "comic_" + std::to_string(id) + ".data";
}

std::string ComicTrash::EntryName(int id) {
    return "comic_" + std::to_string(id) + ".entry";
}

std::string ComicTrash::DateName(int id) {
    return "comic_" + std::to_string(id) + ".deleted";
}

bool ComicTrash::Put(int id, const std::filesystem::path& file, const ComicFileData& entry, int64_t now) {
    if (!mFolder)
        return false;
    // A comic deleted twice under one id (a list made by another program) keeps the latest.
    Remove(id);
    ComicFileList list;
    list.entries.push_back(std::make_shared<ComicFileData>(entry));
    list.shape.OnAdd(0);
    // The entry and the date first: a comic file in the bin always has them.
    if (!engine::Files::WriteAtomic(mFolder, EntryName(id), ComicSerializer::Encode(list)) ||
        !engine::Files::WriteAtomic(mFolder, DateName(id), std::to_string(now) + "\n")) {
        Remove(id);
        return false;
    }
    std::string error;
    // This move completes the delete. A run that ends before it leaves only an entry and a date,
    // which RemoveExpired clears.
    if (!engine::Files::Move(file, mFolder, ComicName(id), error)) {
        engine::Debug::LogWarning("Comic " + std::to_string(id) + " stays in My Comics: " + error);
        Remove(id);
        return false;
    }
    return true;
}

std::optional<ComicTrash::Entry> ComicTrash::Read(int id) const {
    if (!engine::Files::RegularFileSize(mFolder, ComicName(id)))
        return std::nullopt;
    auto bytes = engine::Files::ReadAll(mFolder, EntryName(id), kMaxEntryBytes);
    if (!bytes)
        return std::nullopt;
    Entry entry;
    entry.id = id;
    try {
        ComicFileList list = ComicSerializer::DecodeList(*bytes);
        if (list.entries.empty() || !list.entries.front())
            return std::nullopt;
        entry.cover = list.entries.front();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("The restore bin's " + EntryName(id) + " cannot be read: " + e.what());
        return std::nullopt;
    }
    const auto text = engine::Files::ReadText(mFolder, DateName(id), 64);
    const auto seconds = text ? ParseSeconds(*text) : std::nullopt;
    // A missing or unreadable date does not hide the comic; it counts as 0 and so sorts behind
    // later dates.
    entry.deletedAt = seconds.value_or(0);
    return entry;
}

// One file is enough to report an id, so leftovers are found too. The set merges the three files
// of a comic and yields ids in ascending order.
std::vector<int> ComicTrash::Ids() const {
    std::set<int> ids;
    for (const std::string& name : engine::Files::Names(mFolder)) {
        for (std::string_view suffix : {".data", ".entry", ".deleted"}) {
            if (auto id = IdIn(name, suffix))
                ids.insert(*id);
        }
    }
    return {ids.begin(), ids.end()};
}

std::vector<ComicTrash::Entry> ComicTrash::List() const {
    std::vector<Entry> entries;
    if (!mFolder)
        return entries;
    for (int id : Ids()) {
        if (auto entry = Read(id))
            entries.push_back(std::move(*entry));
    }
    // Being stable, the sort leaves comics with equal dates in ascending id order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.deletedAt > b.deletedAt; });
    return entries;
}

// A failed file read is turned into the same exception type that decoding throws, so callers
// handle one kind of failure.
std::shared_ptr<ComicData> ComicTrash::ReadComic(int id) const {
    std::string error;
    auto bytes = engine::Files::ReadAll(mFolder, ComicName(id), 1ull << 31, &error);
    if (!bytes)
        throw serialization::FormatError(error);
    return ComicSerializer::DecodeComic(*bytes);
}

// The comic file goes first: if the run ends here, the rest is a leftover without a comic. With
// the date gone first, RemoveExpired would give the comic a fresh term.
void ComicTrash::Remove(int id) {
    if (!mFolder)
        return;
    for (const std::string& name : {ComicName(id), EntryName(id), DateName(id)})
        engine::Files::Remove(mFolder, name);
}

size_t ComicTrash::RemoveExpired(int64_t now) {
    if (!mFolder)
        return 0;
    size_t removed = 0;
    for (int id : Ids()) {
        // What a delete that ended halfway left: an entry and a date without the comic, which stayed in My Comics.
        if (!engine::Files::RegularFileSize(mFolder, ComicName(id))) {
            Remove(id);
            continue;
        }
        // A comic whose entry or date is missing or unreadable gets them again, from now: nothing in the bin is
        // lost for want of them.
        if (!Read(id)) {
            try {
                std::shared_ptr<ComicData> comic = ReadComic(id);
                ComicFileList list;
                list.entries.push_back(comic->coverData);
                list.shape.OnAdd(0);
                // Only the entry is rebuilt; a date that can still be read keeps counting.
                engine::Files::WriteAtomic(mFolder, EntryName(id), ComicSerializer::Encode(list));
            } catch (const std::exception& e) {
                // It cannot be shown, but it still goes when its time is up.
                engine::Debug::LogWarning("The restore bin's " + ComicName(id) + " cannot be read: " + e.what());
            }
        }
        // The date is read again because Read reports a missing one as 0, which would make the
        // comic look long expired.
        const auto text = engine::Files::ReadText(mFolder, DateName(id), 64);
        const auto deleted = text ? ParseSeconds(*text) : std::nullopt;
        if (!deleted) {
            engine::Files::WriteAtomic(mFolder, DateName(id), std::to_string(now) + "\n");
            continue;
        }
        // The term is 30 * 86400 = 2592000 seconds: a comic deleted at 1000000 stays at 3591999
        // and goes at 3592000. A clock set back gives a negative age, which also keeps it.
        if (now - *deleted < int64_t(KEEP_DAYS) * kDay)
            continue;
        Remove(id);
        ++removed;
    }
    return removed;
}
