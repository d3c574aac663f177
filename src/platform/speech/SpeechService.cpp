/*
 * Keeps one map of spoken lines and one queue of lines to make, shared under mLock between the
 * callers and a single worker thread. Prepare, Find and Wait clean the words, build a key and go
 * through Ask, which queues a line only when its key is new. Run takes the jobs in the order
 * queued, synthesizes with the lock released, stores the clip in its entry, trims the cache and
 * wakes the waiters.
 */
#include "platform/speech/SpeechService.h"

#include <pthread.h>
#include <time.h>

#include "platform/speech/SpeechSynthesizer.h"
#include "platform/speech/SpokenText.h"

namespace speech {

namespace {

// The processor time of the calling thread.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

SpeechService& SpeechService::Shared() {
    static SpeechService service;
    return service;
}

SpeechService::SpeechService() = default;

// The flag is set under the lock, so the worker cannot test it and then fall asleep past the
// notify. Lines still queued are dropped, and there is a thread to join only if some line started
// it.
SpeechService::~SpeechService() {
    {
        std::lock_guard lock(mLock);
        mStop = true;
        mQueue.clear();
    }
    mWork.notify_all();
    if (mWorker.joinable())
        mWorker.join();
}

std::string SpeechService::Key(const SpeechLine& line, int sampleRate) {
    // The parts cannot hold the separator: the words are cleaned of control characters.
    const char* voice = line.voice == Voice::Thought ? "thought" : "speech";
    return line.text + '\x1f' + line.language + '\x1f' + voice + '\x1f' + std::to_string(sampleRate);
}

SpeechService::Entry& SpeechService::Ask(const std::string& key, const SpeechLine& line, int sampleRate) {
    auto [it, added] = mEntries.try_emplace(key);
    Entry& entry = it->second;
    // Even an ask for a line already there makes it the newest, which puts it last in Trim's
    // order.
    entry.used = ++mClock;
    if (!added)
        return entry;
    // Such a line is ready at once with a null clip, so Wait returns without the worker.
    if (line.text.empty() || mFailed) {
        entry.ready = true;
        return entry;
    }
    mQueue.push_back({key, line, sampleRate});
    if (!mWorker.joinable())
        mWorker = std::thread([this] { Run(); });
    mWork.notify_one();
    return entry;
}

void SpeechService::Prepare(const SpeechLine& line, int sampleRate) {
    SpeechLine spoken = line;
    spoken.text = SpokenText::Clean(line.text);
    std::lock_guard lock(mLock);
    Ask(Key(spoken, sampleRate), spoken, sampleRate);
}

SpeechService::Result SpeechService::Find(const SpeechLine& line, int sampleRate) {
    SpeechLine spoken = line;
    spoken.text = SpokenText::Clean(line.text);
    std::lock_guard lock(mLock);
    // A line let go from the cache is asked for again.
    const Entry& entry = Ask(Key(spoken, sampleRate), spoken, sampleRate);
    // The result shares ownership of the clip, so its samples outlive the entry if Trim erases it.
    return {entry.ready, entry.clip};
}

SpeechService::Clip SpeechService::Wait(const SpeechLine& line, int sampleRate) {
    SpeechLine spoken = line;
    spoken.text = SpokenText::Clean(line.text);
    const std::string key = Key(spoken, sampleRate);
    std::unique_lock lock(mLock);
    Ask(key, spoken, sampleRate);
    // The entry is looked up again after every wake: the cache may have let it go meanwhile.
    mDone.wait(lock, [&] { return mStop || Ask(key, spoken, sampleRate).ready; });
    return mEntries[key].clip;
}

void SpeechService::WaitIdle() {
    std::unique_lock lock(mLock);
    // mBusy covers the line that has left the queue but is not stored yet. While the worker is
    // held with lines queued, this goes on waiting.
    mDone.wait(lock, [&] { return mStop || (mQueue.empty() && mBusy == 0); });
}

bool SpeechService::available() {
    std::lock_guard lock(mLock);
    return !mFailed;
}

std::string SpeechService::error() {
    std::lock_guard lock(mLock);
    return mError;
}

size_t SpeechService::synthesized() {
    std::lock_guard lock(mLock);
    return mSynthesized;
}

double SpeechService::synthesisSeconds() {
    std::lock_guard lock(mLock);
    return mSynthesisSeconds;
}

void SpeechService::SetHeld(bool held) {
    {
        std::lock_guard lock(mLock);
        mHeld = held;
    }
    mWork.notify_all();
}

void SpeechService::Clear() {
    std::lock_guard lock(mLock);
    // Lines still to come stay asked for; the worker fills them in as usual.
    std::erase_if(mEntries, [](const auto& e) { return e.second.ready; });
    // Entries that are not ready count no bytes yet; Run adds theirs when they are made.
    mBytes = 0;
}

void SpeechService::Trim() {
    while (mBytes > CACHE_BYTES) {
        auto oldest = mEntries.end();
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            // Unfinished entries must stay for Run to fill, and entries without bytes would free
            // nothing. At 192,000 bytes a clip, 174 fit within CACHE_BYTES and one more pushes out
            // the least recently asked for.
            if (it->second.ready && it->second.bytes > 0 &&
                (oldest == mEntries.end() || it->second.used < oldest->second.used))
                oldest = it;
        }
        if (oldest == mEntries.end())
            return;
        mBytes -= oldest->second.bytes;
        mEntries.erase(oldest);
    }
}

void SpeechService::Run() {
    pthread_setname_np(pthread_self(), "qcm-speech");
    // Made before the lock is taken, so callers are not held up while eSpeak NG starts.
    SpeechSynthesizer synthesizer;
    std::unique_lock lock(mLock);
    if (!synthesizer.ok()) {
        mFailed = true;
        mError = synthesizer.error();
    }
    while (true) {
        // mStop counts even while the worker is held, so the destructor can still join it.
        mWork.wait(lock, [&] { return mStop || (!mHeld && !mQueue.empty()); });
        if (mStop)
            break;
        Job job = std::move(mQueue.front());
        mQueue.pop_front();
        ++mBusy;
        lock.unlock();
        const double started = ThreadSeconds();
        Clip clip = synthesizer.Synthesize(job.line.text, job.line.language, job.line.voice, job.sampleRate);
        const double took = ThreadSeconds() - started;
        lock.lock();
        --mBusy;
        ++mSynthesized;
        mSynthesisSeconds += took;
        // The entry is still in the map, since Clear and Trim erase only ready ones.
        Entry& entry = mEntries[job.key];
        entry.ready = true;
        entry.clip = std::move(clip);
        entry.bytes = entry.clip ? entry.clip->sampleCount() * (entry.clip->isInt16() ? 2 : 4) : 0;
        mBytes += entry.bytes;
        Trim();
        mDone.notify_all();
    }
    // Wakes a Wait or WaitIdle whose lines the stop has dropped.
    mDone.notify_all();
}

}  // namespace speech
