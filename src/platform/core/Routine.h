#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine BusStop::loadPassengers() {
//       co_await seconds(2);
//       ...
//       co_await nextFrame();
//   }
//   startRoutine(loadPassengers());
//
// A routine runs at once up to its first wait, then is resumed by the world after each frame's
// per-frame hooks once its wait is over. It stops when its object is destroyed or deactivated,
// or when stopped by handle. A routine may await another routine; it resumes when that one ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace bd {

class Routine;

// What the world tracks for one started routine; shared by the chain of nested routines.
struct RoutineState {
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait is over
    double resumeAt = 0;           // game time
    std::uint64_t resumeFrame = 0;
    std::function<bool()> until;  // optional condition, checked each frame
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    if (p.state) p.state->leaf = p.parent;
                    return p.parent;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a step of this one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
        promise_type& inner = handle_.promise();
        inner.parent = outer;
        inner.state = outer.promise().state;
        if (inner.state) inner.state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Waits in game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine pass.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until a condition holds; checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(double s) {
    return {s};
}
inline WaitFrame nextFrame() {
    return {};
}
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

// A started routine, as its owner names it to stop it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace bd
