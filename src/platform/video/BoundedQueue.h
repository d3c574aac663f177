#pragma once
// A queue between two threads that holds at most `capacity` items: a full queue makes the producer wait, so a
// fast producer is held to the consumer's pace and memory stays bounded. Closing lets the consumer drain what is
// queued and then see the end; aborting drops what is queued and releases both sides at once.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace video {

template <typename T>
class BoundedQueue {
public:
    explicit BoundedQueue(size_t capacity) : mCapacity(capacity) {}

    // Waits for room; false (and the item is dropped) once the queue is closed or aborted.
    bool Push(T item) {
        std::unique_lock lock(mMutex);
        mNotFull.wait(lock, [&] { return mItems.size() < mCapacity || mClosed; });
        if (mClosed)
            return false;
        mItems.push_back(std::move(item));
        mNotEmpty.notify_one();
        return true;
    }
    // Waits for an item; nothing once the queue is closed and empty, or aborted.
    std::optional<T> Pop() {
        std::unique_lock lock(mMutex);
        mNotEmpty.wait(lock, [&] { return !mItems.empty() || mClosed; });
        if (mItems.empty())
            return std::nullopt;
        T item = std::move(mItems.front());
        mItems.pop_front();
        mNotFull.notify_one();
        return item;
    }
    // Whether a Push would wait.
    bool full() const {
        std::lock_guard lock(mMutex);
        return mItems.size() >= mCapacity;
    }
    void Close() {
        std::lock_guard lock(mMutex);
        mClosed = true;
        mNotEmpty.notify_all();
        mNotFull.notify_all();
    }
    void Abort() {
        std::lock_guard lock(mMutex);
        mClosed = true;
        mItems.clear();
        mNotEmpty.notify_all();
        mNotFull.notify_all();
    }

private:
    mutable std::mutex mMutex;
    std::condition_variable mNotEmpty, mNotFull;
    std::deque<T> mItems;
    size_t mCapacity;
    bool mClosed = false;
};

}  // namespace video
