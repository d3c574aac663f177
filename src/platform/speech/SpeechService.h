#pragma once
// The app's one voice: lines are made into clips on a worker thread that owns eSpeak NG, and kept in a cache keyed
// by the words, the language, the voice and the rate, so a line is made once however often it is spoken. The main
// thread asks for lines ahead of time (Prepare) and takes them when they are made (Find), never waiting; tools,
// tests and the export wait for them (Wait, WaitIdle).
//
// The cache keeps the lines spoken last, up to CACHE_BYTES of samples. A line whose words have nothing to say
// (see SpokenText) is made at once, as no clip.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/SampleBuffer.h"
#include "platform/speech/SpeechLine.h"

namespace speech {

class SpeechSynthesizer;

class SpeechService {
public:
    static constexpr size_t CACHE_BYTES = 32u << 20;

    using Clip = std::shared_ptr<const audio::SampleBuffer>;
    struct Result {
        bool ready = false;
        Clip clip;  // null: nothing to speak (or no voice)
    };

    // The process's service (its worker starts with the first line asked for).
    static SpeechService& Shared();

    SpeechService();
    // Lets the worker finish the line it makes, then stops it.
    ~SpeechService();
    SpeechService(const SpeechService&) = delete;
    SpeechService& operator=(const SpeechService&) = delete;

    // Asks for the line at `sampleRate`; returns at once. A line made or asked for already costs nothing.
    void Prepare(const SpeechLine& line, int sampleRate);
    // The line's clip if it is made; not ready while it is still to come (or was never asked for).
    Result Find(const SpeechLine& line, int sampleRate);
    // Asks for the line and waits until it is made.
    Clip Wait(const SpeechLine& line, int sampleRate);
    // Waits until every line asked for is made.
    void WaitIdle();

    // Whether the voice can speak: false (with the reason) once eSpeak NG failed to start.
    bool available();
    std::string error();
    // How many lines eSpeak NG has made (each line once, until the cache lets it go), and the processor time the
    // worker spent making them, in seconds.
    size_t synthesized();
    double synthesisSeconds();
    // Holds the worker before its next line, or lets it go on: tests use it to have a line come late.
    void SetHeld(bool held);
    // Forgets every line made.
    void Clear();

private:
    struct Entry {
        bool ready = false;
        Clip clip;
        size_t bytes = 0;
        uint64_t used = 0;  // when it was last asked for
    };
    static std::string Key(const SpeechLine& line, int sampleRate);
    // Under the lock: the entry, asked for (and queued) when new.
    Entry& Ask(const std::string& key, const SpeechLine& line, int sampleRate);
    void Run();
    void Trim();

    std::mutex mLock;
    std::condition_variable mWork;  // a line was queued, the hold let go, or the service stops
    std::condition_variable mDone;  // a line was made
    std::map<std::string, Entry> mEntries;
    struct Job {
        std::string key;
        SpeechLine line;
        int sampleRate;
    };
    std::deque<Job> mQueue;
    size_t mBusy = 0;  // lines taken by the worker and not made yet
    size_t mBytes = 0;
    size_t mSynthesized = 0;
    double mSynthesisSeconds = 0;
    uint64_t mClock = 0;
    bool mHeld = false;
    bool mStop = false;
    bool mFailed = false;
    std::string mError;
    std::thread mWorker;
};

}  // namespace speech
