/*
 * Keeps a list of events in memory in step with a file of one JSON line per event. The first
 * append loads the file if the caller has not opened it, and numbering continues above the highest
 * id found there. An append reaches the file before memory, while removals and trimming change
 * memory first and then replace the whole file from it. A shared flag marks a file or folder that
 * cannot be used; while it is set, nothing is appended or rewritten, and only another open clears
 * it.
 */
#include "platform/analytics/EventQueue.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"

namespace analytics {

// Splits a file into lines while holding at most `cap` bytes of any one line: the rest of a longer line is
// skipped as it is read, so one giant line costs no more memory than a small one.
class EventQueue::LineReader {
public:
    LineReader(int fd, size_t cap) : mFd(fd), mCap(cap), mChunk(64u << 10) {}

    // The next line (without its newline); `cut` tells that it was longer than the cap. False at the end or on a
    // read error (`failed()`).
    bool Next(std::string& line, bool& cut) {
        // The caller may have moved the string away after the last call; clearing it gives it a
        // known state again.
        line.clear();
        cut = false;
        bool any = false;
        for (;;) {
            if (mPos == mHave) {
                // Input that ends without a newline still yields its last line, because `any` is
                // already true by then. Input that ends with one yields no extra empty line.
                if (!Fill())
                    return any;
            }
            const char* begin = mChunk.data() + mPos;
            const char* end = mChunk.data() + mHave;
            const char* nl = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
            const char* stop = nl ? nl : end;
            any = true;
            // Once the line holds `mCap` bytes the room is 0, but the scan for the newline goes
            // on. With a cap of 65536, a 100000-byte line keeps its first 65536 bytes, and the
            // remaining 34464 are passed over and set `cut`.
            size_t room = mCap - std::min(mCap, line.size());
            size_t take = std::min(room, static_cast<size_t>(stop - begin));
            line.append(begin, take);
            if (take < static_cast<size_t>(stop - begin))
                cut = true;
            mPos = static_cast<size_t>(stop - mChunk.data()) + (nl ? 1 : 0);
            if (nl)
                return true;
        }
    }
    bool failed() const { return mFailed; }

private:
    bool Fill() {
        for (;;) {
            ssize_t n = ::read(mFd, mChunk.data(), mChunk.size());
            // A signal that interrupts the read is neither the end of the file nor a failure, so
            // the read is repeated.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                mFailed = true;
            mPos = 0;
            mHave = n > 0 ? static_cast<size_t>(n) : 0;
            return n > 0;
        }
    }

    int mFd;
    size_t mCap;
    std::vector<char> mChunk;
    size_t mPos = 0, mHave = 0;
    bool mFailed = false;
};

// `mName` is taken from `mFile`, not from the parameter, which has been moved from by then. This
// relies on `mFile` being declared before `mName`.
EventQueue::EventQueue(std::filesystem::path file, Limits limits)
    : mFile(std::move(file)), mName(mFile.filename().string()), mLimits(limits) {}

// `+=` extends the file name without adding a separator, so "queue.jsonl" gives "queue.jsonl.bad".
// Open() builds the same name from `mName`, and the two must stay alike.
std::filesystem::path EventQueue::badFile() const {
    std::filesystem::path bad = mFile;
    bad += ".bad";
    return bad;
}

// The handle is kept after the first success, so later calls return at once. A folder that is
// merely absent is no failure when `create` is false: nothing is logged and a later append may
// still make it.
bool EventQueue::OpenFolder(bool create) {
    if (mFolder)
        return true;
    const std::filesystem::path folder = mFile.parent_path().empty() ? "." : mFile.parent_path();
    std::error_code ec;
    // `symlink_status` does not follow links, so a dangling link counts as present and goes on to
    // the real open below instead of passing for a missing folder.
    if (!create && !std::filesystem::exists(std::filesystem::symlink_status(folder, ec)))
        return false;
    std::string why;
    mFolder = engine::FolderHandle::Open(folder, create, why);
    if (mFolder)
        return true;
    // Append() tests this flag before it tries the folder, so the warning is logged once and not
    // for each event.
    mKeepFile = true;
    engine::Debug::LogWarning("The analytics queue cannot be kept (" + why + "); events are not stored in this run.");
    return false;
}

// `mNextId` is deliberately not reset with the rest, so opening again cannot hand out a lower id
// than before.
size_t EventQueue::Open() {
    mOpened = true;
    mKeepFile = false;
    mEvents.clear();
    mBytes = 0;
    if (!OpenFolder(false) || !engine::Files::Exists(mFolder, mName))
        return 0;
    std::string why;
    engine::Files::ReadableFile in = engine::Files::OpenForReading(mFolder, mName, why);
    if (!in) {
        // Not a file we can read: keep it for a person to look at and start a new queue.
        if (auto kept = engine::Files::SetAside(mFolder, mName)) {
            engine::Debug::LogWarning("The analytics queue cannot be read (" + why + "); it is kept as " +
                                      kept->filename().string() + " and a new one is started.");
        } else {
            mKeepFile = true;
            engine::Debug::LogWarning("The analytics queue cannot be read (" + why +
                                      ") nor set aside; it is left as it is and events are not stored in this run.");
        }
        return 0;
    }

    const std::string badName = mName + ".bad";
    const uint64_t badBytes = engine::Files::RegularFileSize(mFolder, badName).value_or(0);
    // Clamped before subtracting, because a ".bad" file already over its limit would otherwise
    // wrap the unsigned result to a huge room.
    const uint64_t room = mLimits.maxBadFileBytes - std::min(mLimits.maxBadFileBytes, badBytes);
    LineReader lines(in.fd, mLimits.maxEventBytes);
    std::string line, badLines;
    bool cut = false;
    size_t damaged = 0, keptAside = 0, dropped = 0;
    while (lines.Next(line, cut)) {
        if (line.empty() && !cut)
            continue;
        bool good = false;
        if (!cut) {
            try {
                auto j = nlohmann::ordered_json::parse(line);
                // A record needs a non-negative whole number as its id; valid JSON without one
                // counts as damaged, just like text that makes the parser throw.
                if (j.is_object() && j.contains("id") && j["id"].is_number_unsigned()) {
                    uint64_t id = j["id"].get<uint64_t>();
                    mNextId = std::max(mNextId, id + 1);
                    Keep(id, std::move(line));
                    // Trimming after each line keeps memory within the limits however long the
                    // file is. Without `batch` only the excess goes, so a file with 3 events too
                    // many loses its 3 oldest.
                    dropped += Trim(false);
                    good = true;
                }
            } catch (const std::exception&) {
            }
        }
        if (!good) {
            // A line that does not fit does not end the copying; a shorter one after it may still
            // fit.
            ++damaged;
            // The set-aside copy is bounded over all runs: what fits is kept, cut lines by their head.
            if (badLines.size() + line.size() + 1 <= room) {
                badLines.append(line).append("\n");
                ++keptAside;
            }
        }
    }
    if (lines.failed())
        engine::Debug::LogWarning("The analytics queue could not be read to its end; the events read so far are kept.");
    if (damaged > 0) {
        const std::string held =
            "The analytics queue held " + std::to_string(damaged) + " damaged or oversized line(s); ";
        std::string error;
        // The damaged lines are copied out before Rewrite() below replaces the file with one that
        // no longer holds them.
        if (keptAside > 0 && !engine::Files::Append(mFolder, badName, badLines, error)) {
            engine::Debug::LogWarning(held + "they could not be set aside (" + error + ") and were dropped.");
        } else if (keptAside < damaged) {
            engine::Debug::LogWarning(held + std::to_string(keptAside) + " were set aside in " + badName + " and " +
                                      std::to_string(damaged - keptAside) + " dropped, as " + badName +
                                      " keeps at most " + std::to_string(mLimits.maxBadFileBytes) + " bytes.");
        } else {
            engine::Debug::LogWarning(held + "they were set aside in " + badName + ".");
        }
    }
    if (dropped > 0) {
        engine::Debug::LogWarning("The analytics queue was over its limit; the " + std::to_string(dropped) +
                                  " oldest event(s) were dropped.");
    }
    if (damaged > 0 || dropped > 0)
        Rewrite();
    return damaged;
}

void EventQueue::Keep(uint64_t id, std::string line) {
    mBytes += line.size() + 1;
    mEvents.push_back({id, std::move(line)});
}

// With the default limits, the 10001st event makes a batch trim go down to 8750 events, dropping
// 1251; the byte limit of 8 MiB likewise goes down to 7 MiB. About 1250 appends then pass before
// the count limit forces another rewrite.
size_t EventQueue::Trim(bool batch) {
    if (mEvents.size() <= mLimits.maxEvents && mBytes <= mLimits.maxFileBytes)
        return 0;
    // The step is at least 1 even when an eighth rounds down to 0, and at most `maxEvents`, so the
    // subtraction below cannot wrap.
    const size_t step = batch ? std::min(mLimits.maxEvents, std::max<size_t>(1, mLimits.maxEvents / 8)) : 0;
    const size_t events = mLimits.maxEvents - step;
    const uint64_t bytes = batch ? mLimits.maxFileBytes - mLimits.maxFileBytes / 8 : mLimits.maxFileBytes;
    size_t dropped = 0;
    while (!mEvents.empty() && (mEvents.size() > events || mBytes > bytes)) {
        mBytes -= mEvents.front().json.size() + 1;
        mEvents.pop_front();
        ++dropped;
    }
    return dropped;
}

uint64_t EventQueue::Append(nlohmann::ordered_json record) {
    if (!mOpened)
        Open();
    if (mKeepFile || !OpenFolder(true))
        return 0;
    const uint64_t id = mNextId;
    // The id goes first, so that a person reading the file sees it at once.
    nlohmann::ordered_json stored;
    stored["id"] = id;
    // An "id" the caller put in the record is skipped, so it cannot replace the one assigned here.
    for (auto& [key, value] : record.items()) {
        if (key != "id")
            stored[key] = std::move(value);
    }
    // The compact form escapes newlines inside strings, so a record stays on one line. Invalid
    // UTF-8 is replaced instead of making `dump` throw.
    std::string line = stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (line.size() > mLimits.maxEventBytes) {
        engine::Debug::LogWarning("An analytics event of " + std::to_string(line.size()) + " bytes is over the " +
                                  std::to_string(mLimits.maxEventBytes) + "-byte limit; it is not queued.");
        return 0;
    }
    // The id is used up before the write, so a failed append does not lead to the same id being
    // given to another event. A record refused for its size above uses none.
    ++mNextId;

    std::string error;
    if (!engine::Files::Append(mFolder, mName, line + "\n", error)) {
        engine::Debug::LogError("The analytics event cannot be queued: " + error);
        // The line may be half written: rewrite the file from what is known to be good.
        Rewrite();
        return 0;
    }
    Keep(id, std::move(line));
    if (size_t drop = Trim(true)) {
        engine::Debug::LogWarning("The analytics queue is full; the " + std::to_string(drop) +
                                  " oldest event(s) were dropped.");
        Rewrite();
    }
    return id;
}

// The events are copied and stay queued until Remove() is called with their ids, so an upload that
// fails loses nothing.
std::vector<QueuedEvent> EventQueue::Peek(size_t max) const {
    size_t n = std::min(max, mEvents.size());
    return std::vector<QueuedEvent>(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(n));
}

// Ids that are no longer queued, for example because a trim dropped them, are ignored. When none
// match, the file is not touched; this also keeps a call before Open() from replacing a file that
// has not been read yet.
void EventQueue::Remove(const std::vector<uint64_t>& ids) {
    if (ids.empty())
        return;
    std::unordered_set<uint64_t> drop(ids.begin(), ids.end());
    size_t before = mEvents.size();
    std::erase_if(mEvents, [&drop](const QueuedEvent& e) { return drop.count(e.id) != 0; });
    if (mEvents.size() == before)
        return;
    mBytes = 0;
    for (const QueuedEvent& e : mEvents)
        mBytes += e.json.size() + 1;
    Rewrite();
}

// `mBytes` counts each line with its newline, which is exactly the length of the text built here,
// so one reservation is enough.
bool EventQueue::Rewrite() {
    if (mKeepFile || !OpenFolder(true))
        return false;
    std::string text;
    text.reserve(static_cast<size_t>(mBytes));
    for (const QueuedEvent& e : mEvents) {
        text += e.json;
        text += '\n';
    }
    return engine::Files::WriteAtomic(mFolder, mName, text);
}

}  // namespace analytics
