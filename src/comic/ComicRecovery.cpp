/*
 * Keeps a recovery copy of the comic being edited without holding up the caller for encoding and
 * disk work. The caller marks changes, asks whether a write is due, takes a snapshot and hands it
 * over; a worker thread then adds the photos, encodes the comic and replaces the file. The mutex
 * covers what both threads touch: the pending snapshot, the stop and writing flags and the last
 * failure. The change times and the photo cache are used without it, so the public calls belong on
 * one thread.
 */
#include "comic/ComicRecovery.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "comic/ComicFile.h"
#include "comic/ComicSerializer.h"
#include "platform/engine/Files.h"

namespace {

// The worker's own copy of a record: everything but the photo. The sticker and bubble entries are shared, as
// entries are replaced and never changed.
std::shared_ptr<ComicPanelData> WithoutPhoto(const ComicPanelData& record) {
    // The copy's pixels stay empty until Run fills them in, so the worker never writes to a record
    // that the views hold.
    auto copy = std::make_shared<ComicPanelData>();
    copy->soundEffect = record.soundEffect;
    copy->filter = record.filter;
    copy->removeable = record.removeable;
    copy->stickerList = record.stickerList;
    copy->narrationList = record.narrationList;
    copy->stickerListShape = record.stickerListShape;
    copy->narrationListShape = record.narrationListShape;
    return copy;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes, std::string& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked: of 10 bytes it may take 4, and the next round
        // then offers the 6 from offset 4. An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Run starts at once and uses the mutex, the condition variables and the flags, so those must be
// declared before mThread to be ready in time.
ComicRecovery::ComicRecovery(std::filesystem::path file) : mFile(std::move(file)), mThread([this] { Run(); }) {}

ComicRecovery::~ComicRecovery() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the lock, or the worker could test its condition, miss the flag and then sleep
        // through the notification. A snapshot still pending is written before the join returns.
        mStop = true;
    }
    mWake.notify_all();
    mThread.join();
}

std::shared_ptr<ComicData> ComicRecovery::Read() const {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and goes on to ComicFile::Read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(mFile, ec)))
        return nullptr;
    return ComicFile::Read(mFile);
}

void ComicRecovery::MarkChanged(float now, const ComicPanelData* photo) {
    // The time of the first unsaved change stays put while later edits move only mLastChange; Due
    // needs both.
    if (!mChanged)
        mFirstChange = now;
    mChanged = true;
    mLastChange = now;
    // A photo that came or went is copied afresh, whatever its bytes' address.
    if (photo)
        mPhotos.erase(photo);
}

bool ComicRecovery::Due(float now) const {
    // Each edit restarts the quiet period, so MAX_WAIT, counted from the first change, caps the
    // delay. If QUIET were 2 and MAX_WAIT 10, an edit every second from 0 on would still be due at
    // 10.
    return mChanged && (now - mLastChange >= QUIET || now - mFirstChange >= MAX_WAIT);
}

std::shared_ptr<const std::vector<uint8_t>> ComicRecovery::Share(const void* key, const std::vector<uint8_t>& bytes) {
    CachedPhoto& cached = mPhotos[key];
    // Bytes are copied only when their address or size differs from last time. A new photo could
    // match both by chance, which is why MarkChanged drops the entry of a changed photo. The copy
    // is immutable and shared, so the worker can read it even after the cache has let it go.
    if (!cached.bytes || cached.data != bytes.data() || cached.size != bytes.size()) {
        cached.bytes = std::make_shared<const std::vector<uint8_t>>(bytes);
        cached.data = bytes.data();
        cached.size = bytes.size();
    }
    cached.used = true;
    return cached.bytes;
}

// `keptRecordIndex` is the number of the comic's own records that come before the pages kept
// aside. Photos are shared rather than copied where the cache allows, which keeps this call short.
ComicRecovery::Snapshot ComicRecovery::Take(const ComicData& comic, size_t keptRecordIndex) {
    for (auto& [key, photo] : mPhotos)
        photo.used = false;
    Snapshot snapshot;
    ComicData& form = snapshot.comic;
    form.backgroundMusic = comic.backgroundMusic;
    form.colorSet = comic.colorSet;
    form.analyticsStoryId = comic.analyticsStoryId;
    form.rotationData = comic.rotationData;
    form.cameraX = comic.cameraX;
    form.cameraY = comic.cameraY;
    form.cameraRotation = comic.cameraRotation;
    form.cameraScale = comic.cameraScale;
    form.coverData = std::make_shared<ComicFileData>(*comic.coverData);
    form.layouts = comic.layouts;
    form.layoutsShape = comic.layoutsShape;
    form.panelListShape = comic.panelListShape;
    form.layoutThumbnailsShape = comic.layoutThumbnailsShape;

    // The records in file order: the pages kept aside (of layouts this version does not know) put back where they
    // stood, as the comic's file form does.
    const ComicKeptAside& kept = comic.keptAside;
    std::vector<const ComicPanelData*> sources;
    // Adds one entry to all three lists, for null records too, so that one index means the same
    // panel in each.
    auto add = [&](const std::shared_ptr<ComicPanelData>& record) {
        sources.push_back(record.get());
        form.panelList.push_back(record ? WithoutPhoto(*record) : nullptr);
        snapshot.photos.push_back(record && record->HasPhoto() ? Share(record.get(), *record->pixels) : nullptr);
    };
    // With 6 records, an index of 4 and 2 kept records, the order is records 0 to 3, the kept two,
    // then 4 and 5.
    const size_t at = std::min(keptRecordIndex, comic.panelList.size());
    for (size_t i = 0; i < at; ++i)
        add(comic.panelList[i]);
    if (!kept.layouts.empty()) {
        for (const auto& record : kept.records)
            add(record);
        const size_t page = std::min(kept.page, form.layouts.size());
        form.layouts.insert(form.layouts.begin() + static_cast<std::ptrdiff_t>(page), kept.layouts.begin(),
                            kept.layouts.end());
    }
    for (size_t i = at; i < comic.panelList.size(); ++i)
        add(comic.panelList[i]);
    // Thumbnails are left out, but each layout, kept ones included, still gets its empty slot.
    form.layoutThumbnails.assign(form.layouts.size(), std::nullopt);
    // Photos not decoded (over the comic's budget) go back into their records.
    for (const auto& [record, bytes] : kept.photos) {
        const auto found = std::find(sources.begin(), sources.end(), record.get());
        // A photo the record has gained since loading wins over the one kept aside.
        if (found != sources.end() && !record->HasPhoto())
            snapshot.photos[size_t(found - sources.begin())] = Share(&bytes, bytes);
    }
    // Entries this snapshot did not use belong to photos no longer in the comic; dropping them
    // frees their copies, while snapshots already handed over hold their own references.
    std::erase_if(mPhotos, [](const auto& entry) { return !entry.second.used; });
    mChanged = false;
    return snapshot;
}

// Fills the cache under the same keys Take uses, so that the first snapshot finds these photos
// already copied.
void ComicRecovery::Prepare(const ComicData& comic) {
    for (const auto& record : comic.panelList) {
        if (record && record->HasPhoto())
            Share(record.get(), *record->pixels);
    }
    for (const auto& [record, bytes] : comic.keptAside.photos)
        Share(&bytes, bytes);
}

void ComicRecovery::Write(Snapshot snapshot) {
    mKept = true;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Replaces a snapshot the worker has not started on, so only the newest waiting state gets
        // written.
        mPending = std::move(snapshot);
    }
    mWake.notify_all();
}

void ComicRecovery::WaitUntilWritten() {
    std::unique_lock<std::mutex> lock(mMutex);
    // Also returns after a failed write; TakeFailure tells whether there was one.
    mIdle.wait(lock, [this] { return !mPending && !mWriting; });
}

void ComicRecovery::Discard() {
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mPending.reset();
        // A write under way must finish first, or its rename would bring the file back after the
        // removal below.
        mIdle.wait(lock, [this] { return !mWriting; });
    }
    mChanged = false;
    mKept = false;
    std::error_code ec;
    std::filesystem::remove(mFile, ec);
}

std::optional<std::string> ComicRecovery::TakeFailure() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Hands over the latest failure and clears it, so each is reported once.
    return std::exchange(mFailure, std::nullopt);
}

void ComicRecovery::Run() {
    std::unique_lock<std::mutex> lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return mStop || mPending; });
        // Woken with nothing pending means stop; a pending snapshot is written first even when
        // stopping.
        if (!mPending)
            return;
        Snapshot snapshot = std::move(*mPending);
        mPending.reset();
        // Set in the same locked stretch that empties mPending, so a waiting thread never sees the
        // worker as idle in between.
        mWriting = true;
        // Encoding and disk work run unlocked, so Write can queue a newer snapshot meanwhile.
        lock.unlock();

        for (size_t i = 0; i < snapshot.photos.size(); ++i) {
            if (snapshot.photos[i] && snapshot.comic.panelList[i])
                snapshot.comic.panelList[i]->pixels = *snapshot.photos[i];
        }
        const std::vector<uint8_t> bytes = ComicSerializer::Encode(snapshot.comic);
        // Written as every file of the app is (a fresh temporary file, flushed, renamed over the old one), without
        // logging from this thread: the main thread tells of a failure.
        std::string error;
        engine::Files::TemporaryFile temporary = engine::Files::CreateTemporary(mFile, error);
        bool written = temporary && WriteAll(temporary.fd.get(), bytes, error);
        if (written)
            written = engine::Files::Commit(temporary, error);
        else if (temporary)
            engine::Files::Discard(temporary);

        lock.lock();
        // On failure the rename has not taken place, and the text is kept for the main thread to
        // fetch.
        if (!written)
            mFailure = mFile.filename().string() + ": " + error;
        mWriting = false;
        mIdle.notify_all();
    }
}
