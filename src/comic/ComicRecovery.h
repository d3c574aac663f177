#pragma once
// The recovery file of the comic being edited ("recovery.data" in the data folder): a comic file of its own beside
// the comic's file, which keeps its meaning (answering "Don't Save" leaves it as it was). After every change, once
// the child has paused for QUIET seconds of game time, and at the latest MAX_WAIT seconds after the first change
// not yet kept, the main thread takes a snapshot of the comic and a worker thread writes it through a temporary
// file and a rename. A snapshot shares the photos with a cache that copies a photo once, when it is new, so that
// the main thread's part stays small. The file goes when the comic is saved or let go at the save question; one
// found at start-up is a comic that a crash, a kill or a power cut took from the child, and is offered back.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "comic/ComicData.h"

class ComicRecovery {
public:
    static constexpr const char* FILE_NAME = "recovery.data";
    static constexpr float QUIET = 0.5f;
    // Leaves the worker a second to finish within two seconds of the change.
    static constexpr float MAX_WAIT = 1.0f;

    // What the worker writes: the comic as its file would hold it (thumbnails left out: they are taken again),
    // with each panel record's photo apart, shared with the cache.
    struct Snapshot {
        ComicData comic;
        std::vector<std::shared_ptr<const std::vector<uint8_t>>> photos;  // one per panel record, or none
    };

    explicit ComicRecovery(std::filesystem::path file);
    ~ComicRecovery();  // finishes the write under way
    ComicRecovery(const ComicRecovery&) = delete;
    ComicRecovery& operator=(const ComicRecovery&) = delete;

    const std::filesystem::path& file() const { return mFile; }
    // The comic the recovery file holds; none without a file. Throws serialization::FormatError for a damaged one.
    std::shared_ptr<ComicData> Read() const;

    // A change was made at game time `now`; `photo`, when given, is the panel record whose photo changed.
    void MarkChanged(float now, const ComicPanelData* photo = nullptr);
    // Whether a snapshot is due: a change not yet kept, and the child paused or the change waited long enough.
    bool Due(float now) const;
    // Whether a change has not been handed to the worker yet.
    bool Changed() const { return mChanged; }
    // Whether the comic is kept for recovery (something was written since the last Discard).
    bool Kept() const { return mKept; }
    // The snapshot of `comic` (whose kept-aside pages stand before record `keptRecordIndex`), its photos shared.
    Snapshot Take(const ComicData& comic, size_t keptRecordIndex);
    // Copies the comic's photos into the cache ahead of the first snapshot, so that no snapshot copies more than the
    // photos taken since (the editor opening, where a moment of work goes unnoticed).
    void Prepare(const ComicData& comic);
    // Hands the snapshot to the worker, in place of one it has not started on.
    void Write(Snapshot snapshot);
    // Waits until the worker has written what it was handed (tools, tests and the end of the app).
    void WaitUntilWritten();
    // Nothing more is written for this comic and the file goes (the comic was saved or let go).
    void Discard();
    // Why the last write failed, once (the worker never logs; the main thread tells).
    std::optional<std::string> TakeFailure();

private:
    struct CachedPhoto {
        const uint8_t* data = nullptr;
        size_t size = 0;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        bool used = false;
    };
    std::shared_ptr<const std::vector<uint8_t>> Share(const void* key, const std::vector<uint8_t>& bytes);
    void Run();

    std::filesystem::path mFile;
    bool mChanged = false;
    bool mKept = false;
    float mFirstChange = 0;
    float mLastChange = 0;
    std::unordered_map<const void*, CachedPhoto> mPhotos;  // main thread only

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::optional<Snapshot> mPending;
    bool mWriting = false;
    bool mStop = false;
    std::optional<std::string> mFailure;
    std::thread mThread;
};
