// The scheduler of frame tasks and delayed calls.
#include "platform/engine/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/WorldImpl.h"

namespace engine {

using detail::CallHook;

// An invalid task, or an owner that is dead or on an inactive object, yields an empty Coroutine
// and runs nothing. The record goes into the map before the first resume, because RunRecord finds
// it by id and Wait files new waits under it. The returned id may already name a finished record
// if the task never waited; IsRunning then answers false.
Coroutine World::StartCoroutine(Behaviour* owner, Task<> task) {
    if (!task.valid())
        return {};
    if (owner && (!owner->mAlive || !owner->gameObject()->activeInHierarchy())) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner->gameObject() ? owner->gameObject()->name : std::string("?")) + "' is inactive!");
        return {};
    }
    auto& im = *mImpl;
    auto rec = std::make_unique<Impl::Record>();
    rec->id = im.nextRecord++;
    rec->hasOwner = owner != nullptr;
    if (owner)
        rec->owner = owner->id();
    rec->task = std::move(task);
    // Id and handle are copied out first, since rec is empty once it has been moved into the map.
    uint64_t id = rec->id;
    auto handle = rec->task.handle();
    im.records.emplace(id, std::move(rec));

    RunRecord(id, handle);  // at once, up to the first wait
    return Coroutine(id);
}

// Resumes h on behalf of a record until its next wait or its end, then settles the record:
// finished or stopped ones leave the map, others stay for ResumeWaits.
void World::RunRecord(uint64_t record, std::coroutine_handle<> h) {
    auto& im = *mImpl;
    auto it = im.records.find(record);
    if (it == im.records.end())
        return;
    Impl::Record* r = it->second.get();
    // Saved because runs nest: if record 3 starts record 4, currentRecord goes 3, 4, then back to
    // 3, so later waits of 3 are still filed under 3.
    uint64_t previous = im.currentRecord;
    im.currentRecord = record;
    r->running = true;
    h.resume();
    im.currentRecord = previous;
    // The resumed code can change the map, so r is touched again only after the id has been found
    // once more.
    auto again = im.records.find(record);
    if (again == im.records.end())
        return;
    r->running = false;
    if (r->task.done()) {
        if (auto e = r->task.handle().promise().exception)
            Debug::LogException(e);
        im.records.erase(again);
    } else if (r->stopRequested) {
        im.records.erase(again);
    }
}

// A running record cannot be erased, as its coroutine is still executing further up the stack. It
// is only flagged, and RunRecord erases it once control returns there. IsRunning reports false
// from the moment of the flag.
void World::StopCoroutine(Coroutine c) {
    auto& im = *mImpl;
    auto it = im.records.find(c.id());
    if (it == im.records.end())
        return;
    if (it->second->running) {
        it->second->stopRequested = true;
    } else {
        im.records.erase(it);
    }
}

void World::StopCoroutinesOf(const Behaviour* owner) {
    auto& im = *mImpl;
    for (auto it = im.records.begin(); it != im.records.end();) {
        auto& r = *it->second;
        if (r.hasOwner && r.owner == owner->id()) {
            if (r.running) {
                r.stopRequested = true;
                ++it;
            } else {
                // erase returns the next element, so the iterator advances here without the
                // increment used by the other branches.
                it = im.records.erase(it);
            }
        } else {
            ++it;
        }
    }
}

bool World::IsRunning(Coroutine c) const {
    auto it = mImpl->records.find(c.id());
    return it != mImpl->records.end() && !it->second->stopRequested;
}

void World::EndTasksBoundTo(ObjectId id) {
    auto& im = *mImpl;
    for (const auto& w : im.waits) {
        // The waits of an ended task stay queued until they fall due; their promises are gone.
        if (w.promise && im.records.count(w.record) && w.promise->BoundInChain(id))
            StopCoroutine(Coroutine(w.record));
    }
}

// Queues a suspended coroutine under the record now being run; a currentRecord of 0 means no
// RunRecord is in progress. The frame count is stored so that ResumeWaits can tell waits of this
// frame from older ones.
void World::Wait(std::coroutine_handle<> h, detail::TaskPromiseBase* promise, std::function<bool()> ready,
                 WaitPhase phase) {
    auto& im = *mImpl;
    if (im.currentRecord == 0) {
        throw std::logic_error(
            "A frame task waited outside StartCoroutine; start it with StartCoroutine or "
            "await it from another task");
    }
    im.waits.push_back({im.currentRecord, h, promise, std::move(ready), phase, mClock.frameCount});
}

void World::Invoke(Behaviour* owner, std::string name, float delay, float repeat, std::function<void()> fn) {
    auto& im = *mImpl;
    auto inv = std::make_shared<Impl::Invocation>();
    inv->owner = owner->id();
    inv->name = std::move(name);
    // A negative delay counts as zero, so the call falls due at the current clock time.
    inv->due = mClock.time + std::max(0.0f, delay);
    inv->repeat = repeat;
    inv->fn = std::move(fn);
    inv->seq = im.nextInvocation++;
    im.invocations.push_back(std::move(inv));
}

// Only flags the entries, so callbacks may cancel while RunDueInvocations is working through them;
// that method removes them at its end. A null name matches every call of the owner.
void World::CancelInvoke(const Behaviour* owner, const std::string* name) {
    for (auto& inv : mImpl->invocations) {
        if (inv->owner == owner->id() && (!name || inv->name == *name))
            inv->cancelled = true;
    }
}

// A one-shot call is flagged before its callback runs, so from inside that callback it no longer
// counts as pending.
bool World::IsInvoking(const Behaviour* owner, const std::string* name) const {
    for (const auto& inv : mImpl->invocations) {
        if (!inv->cancelled && inv->owner == owner->id() && (!name || inv->name == *name))
            return true;
    }
    return false;
}

// Takes the due waits out of the queue before resuming any, so resumed coroutines can queue new
// waits without disturbing the loop. Those new waits are not looked at until a later call.
void World::ResumeWaits(WaitPhase phase) {
    auto& im = *mImpl;
    auto& ck = mClock;
    std::vector<Impl::PendingWait> due;
    std::vector<Impl::PendingWait> keep;
    for (auto& w : im.waits) {
        // A wait queued in frame 10 resumes in frame 11 at the earliest, which stops a loop of
        // waits from spinning within one frame. EndOfFrame waits are exempt and can resume in the
        // frame that queued them.
        bool ready = w.phase == phase && (phase == WaitPhase::EndOfFrame || w.frame < ck.frameCount);
        (ready ? due : keep).push_back(std::move(w));
    }
    im.waits = std::move(keep);
    for (auto& w : due) {
        // This lookup comes before any use of the promise or handle, since both go away with the
        // record's task.
        auto it = im.records.find(w.record);
        if (it == im.records.end())
            continue;
        auto* r = it->second.get();
        if (w.promise && !w.promise->ChainAlive()) {
            im.records.erase(it);
            continue;
        }
        if (r->hasOwner) {
            // An inactive owner ends the coroutine for good when its wait falls due; reactivating
            // the object later does not continue it.
            auto* owner = dynamic_cast<Behaviour*>(Find(r->owner));
            if (!owner || !owner->gameObject()->activeInHierarchy()) {
                im.records.erase(it);
                continue;
            }
        }
        bool isReady = true;
        if (w.ready) {
            try {
                // A condition that throws is logged and ends its coroutine, while the remaining
                // due waits still get their turn.
                isReady = w.ready();
            } catch (...) {
                Debug::LogException(std::current_exception());
                im.records.erase(it);
                continue;
            }
        }
        if (!isReady) {
            // Goes back with its original frame number, so the condition is polled again on the
            // next pass of this phase.
            im.waits.push_back(std::move(w));
            continue;
        }
        RunRecord(w.record, w.handle);
    }
}

// Works on shared pointers copied from the list, so callbacks may add invocations while it runs;
// those wait for the next call.
void World::RunDueInvocations() {
    auto& im = *mImpl;
    auto& ck = mClock;
    std::vector<std::shared_ptr<Impl::Invocation>> due;
    for (auto& inv : im.invocations) {
        // The small tolerance accepts a due time that rounding left just above the clock.
        if (!inv->cancelled && inv->due <= ck.time + 1e-6)
            due.push_back(inv);
    }
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    for (auto& inv : due) {
        // A callback earlier in this same pass may have cancelled this one.
        if (inv->cancelled)
            continue;
        if (!Find(inv->owner)) {
            inv->cancelled = true;
            continue;
        }
        // Rescheduling happens before the callback, so the callback can still cancel the
        // repetition. The step counts from the due time, not from now, which avoids drift. Each
        // entry runs at most once per pass: due 1.0, repeat 0.5 and clock 2.2 give one run and a
        // new due time of 1.5.
        if (inv->repeat > 0) {
            inv->due += inv->repeat;
        } else {
            inv->cancelled = true;
        }
        CallHook(inv->fn);
    }
    std::erase_if(im.invocations, [](const auto& inv) { return inv->cancelled; });
}

}  // namespace engine
