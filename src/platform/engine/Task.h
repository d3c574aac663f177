#pragma once
// Frame tasks: C++20 coroutines that run a step per frame. A function returning Task<> (or Task<T>) may
// `co_await` NextFrame(), Seconds(s), EndOfFrame(), Until(pred), another Task, a Coroutine or an
// AsyncOperation. A task is started with Behaviour::StartCoroutine (which owns it) or awaited by another task.
// Awaiting a task runs it at once until its first wait; its result (or exception) comes back to the awaiter.
// A member coroutine of an engine object (`Task<> Loop()` on a behaviour) belongs to that object: wherever it
// was started, it ends when the object is torn down, and so does every task awaiting it.
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    ObjectId boundTo;                    // the object a member coroutine belongs to; none for free functions
    TaskPromiseBase* awaiter = nullptr;  // the promise of the task that awaits this one

    TaskPromiseBase() = default;
    // C++ hands a coroutine's parameters to its promise, the implicit object of a member coroutine first.
    template <class Self, class... Args>
    requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
    explicit TaskPromiseBase(Self& self, Args&&...) : boundTo(BindTasks(self)) {}

    // False when this task or one awaiting it belongs to an object that has been torn down.
    bool ChainAlive() const {
        for (const TaskPromiseBase* p = this; p; p = p->awaiter) {
            if (p->boundTo && !Object::Find(p->boundTo))
                return false;
        }
        return true;
    }
    static ObjectId BindTasks(const Object& self) {
        self.mBindsTasks = true;
        return self.id();
    }
    bool BoundInChain(ObjectId id) const {
        for (const TaskPromiseBase* p = this; p; p = p->awaiter) {
            if (p->boundTo == id)
                return true;
        }
        return false;
    }

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { exception = std::current_exception(); }
};

// The task promise of a coroutine handle, or nullptr for other coroutines.
template <class P>
TaskPromiseBase* PromiseOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<TaskPromiseBase, P>) {
        return &h.promise();
    } else {
        return nullptr;
    }
}

template <class T>
struct TaskPromise : TaskPromiseBase {
    using TaskPromiseBase::TaskPromiseBase;
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    using TaskPromiseBase::TaskPromiseBase;
    Task<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : mHandle(h) {}
    Task(Task&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(mHandle); }
    bool done() const { return !mHandle || mHandle.done(); }
    Handle handle() const { return mHandle; }

    // Awaiting a task starts it and resumes the awaiter when it finishes.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiter) noexcept {
        mHandle.promise().continuation = awaiter;
        mHandle.promise().awaiter = detail::PromiseOf(awaiter);
        return mHandle;
    }
    T await_resume() {
        if (!mHandle) {
            if constexpr (!std::is_void_v<T>)
                return T{};
            else
                return;
        }
        auto& p = mHandle.promise();
        if (p.exception)
            std::rethrow_exception(p.exception);
        if constexpr (!std::is_void_v<T>)
            return std::move(*p.value);
    }

private:
    void Reset() {
        if (mHandle)
            mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Waits. Each registers the suspended task with the frame scheduler (see Scheduler.h).
enum class WaitPhase { Update, EndOfFrame };

struct WaitAwaiter {
    std::function<bool()> ready;  // checked each frame in `phase`; empty means "next frame"
    WaitPhase phase = WaitPhase::Update;
    bool checkNow = false;  // Until: no wait at all when the condition already holds

    bool await_ready() const { return checkNow && ready && ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h, detail::PromiseOf(h));
    }
    void Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* promise);
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
WaitAwaiter NextFrame();
// Resumes in the first frame in which `seconds` of scaled game time have passed.
WaitAwaiter Seconds(float seconds);
// The same in unscaled time.
WaitAwaiter SecondsRealtime(float seconds);
// Resumes after this frame has been rendered.
WaitAwaiter EndOfFrame();
// Resumes in the first frame (checked after Update) in which the condition holds; no wait if it holds now.
WaitAwaiter Until(std::function<bool()> condition);
// Resumes in the first frame in which the condition no longer holds.
WaitAwaiter While(std::function<bool()> condition);

}  // namespace engine
