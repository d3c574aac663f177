/*
 * Runs the listeners of one channel and puts off removals until no dispatch is walking the list.
 * Dispatch visits the listeners by index and adds those with a dead target to the same marked list
 * that RemoveListener fills; TakeOutMarked then erases them together. Queued parameter lists go
 * through the same Dispatch when flushed, so they obey the same nesting rule.
 */
#include "events/CustomEvent.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Debug.h"

namespace {

// The current call stack, one frame a line, for the nested-dispatch diagnostic.
std::string CallStack() {
    void* frames[48];
    int count = backtrace(frames, 48);
    char** symbols = backtrace_symbols(frames, count);
    std::string out;
    // Starts at 1 to leave out the innermost frame; a null symbol array gives an empty text.
    for (int i = 1; symbols && i < count; ++i) {
        out += "\n  ";
        out += symbols[i];
    }
    // The symbol array and its strings are one allocation, so a single free releases them all.
    std::free(symbols);
    return out;
}

}  // namespace

void CustomEvent::Dispatch(const EventParams& aParams) {
    if (mInsideDispatch) {
        engine::Debug::LogError("Nested Dispatch of the same event is ignored at " + GetListenerStr() +
                                " CallStack: " + CallStack());
        return;
    }
    mInsideDispatch = true;
    // Fixed before the first call, so listeners appended by a callback wait for the next dispatch:
    // with 3 listeners, one added during the walk gets index 3 and is not reached.
    const size_t count = mListeners.size();
    try {
        for (size_t i = 0; i < count && i < mListeners.size(); ++i) {
            // Held here so that the listener outlives its own removal during the call.
            std::shared_ptr<BaseListener> listener = mListeners[i];
            if (listener->IsNull()) {
                mDeletedListener.push_back(listener);
            } else {
                listener->DispatchParams(aParams);
            }
        }
    } catch (...) {
        mInsideDispatch = false;
        TakeOutMarked();
        throw;
    }
    mInsideDispatch = false;
    TakeOutMarked();
}

void CustomEvent::DispatchAsync(EventParams aParams) {
    mCommandQueue.push_back(std::move(aParams));
}

void CustomEvent::FlushAsyncCommand() {
    size_t done = 0;
    const size_t count = mCommandQueue.size();
    try {
        while (done < count) {
            // Copied out, since listeners may queue more and move the queue's storage.
            EventParams params = mCommandQueue[done];
            // Counted before the call, so a list whose listener throws is erased with the finished
            // ones and not sent again, while the lists after it stay queued.
            ++done;
            Dispatch(params);
        }
    } catch (...) {
        mCommandQueue.erase(mCommandQueue.begin(), mCommandQueue.begin() + static_cast<std::ptrdiff_t>(done));
        throw;
    }
    mCommandQueue.erase(mCommandQueue.begin(), mCommandQueue.begin() + static_cast<std::ptrdiff_t>(done));
    CleanListener();
}

void CustomEvent::CleanListener() {
    if (!mInsideDispatch)
        TakeOutMarked();
}

void CustomEvent::TakeOutMarked() {
    if (mDeletedListener.empty())
        return;
    for (const auto& marked : mDeletedListener) {
        // A listener can be marked twice, by RemoveListener and then by the running dispatch that
        // finds its target gone; the second search finds nothing and is skipped.
        auto it = std::find(mListeners.begin(), mListeners.end(), marked);
        if (it != mListeners.end())
            mListeners.erase(it);
    }
    mDeletedListener.clear();
}

bool CustomEvent::IsMarked(const BaseListener* aListener) const {
    // Lets RemoveListener pass over an entry already marked, so removing a callback that was added
    // twice two times within one dispatch marks both entries.
    return std::any_of(mDeletedListener.begin(), mDeletedListener.end(),
                       [aListener](const auto& m) { return m.get() == aListener; });
}

void CustomEvent::PrintListeners() const {
    for (const auto& listener : mListeners) {
        engine::Debug::Log("<color=yellow><B>Listener: " + listener->GetTargetName() + "</B></color>");
    }
}

std::string CustomEvent::GetListenerStr() const {
    std::string out;
    for (const auto& listener : mListeners)
        out += "{Listener :: " + listener->GetTargetName() + "}";
    return out;
}

std::vector<std::string> CustomEvent::GetAllReferences() const {
    std::vector<std::string> out;
    out.reserve(mListeners.size());
    for (const auto& listener : mListeners)
        out.push_back("<color=yellow>Listener: " + listener->GetTargetName() + "</color>");
    return out;
}
