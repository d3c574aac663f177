#pragma once
// The handle of a running frame task, as StartCoroutine returns it. Awaiting it waits until that task ends.
#include <cstdint>

namespace engine {

struct WaitAwaiter;

class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(uint64_t id) : mId(id) {}

    uint64_t id() const { return mId; }
    explicit operator bool() const { return mId != 0; }
    // Whether the task is still running.
    bool IsRunning() const;
    bool operator==(const Coroutine&) const = default;

private:
    uint64_t mId = 0;
};

// `co_await Wait(coroutine)`: resume once that task has ended.
WaitAwaiter Wait(Coroutine coroutine);

}  // namespace engine
