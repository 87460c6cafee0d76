/*
 * Turns each kind of wait into entries in the shared RoutineState, which World reads every frame
 * to decide whether to resume the leaf coroutine. The owner side of Routine is here too: a Routine
 * that still holds a handle frees the coroutine frame.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bd {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(Log::cat("a routine stopped on an error: ", e.what()));
    } catch (...) {
        Log::error("a routine stopped on an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far would leak if not destroyed here; emptying the source then keeps
        // one frame from having two owners.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    const TimeState& t = World::current().time();
    s->resumeAt = t.time + seconds;
    s->resumeFrame = t.frameCount + 1;  // even a zero wait lasts until the next frame
}

void WaitFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    const TimeState& t = World::current().time();
    s->resumeAt = 0;
    s->resumeFrame = t.frameCount + 1;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState* s = h.promise().state;
    if (!s) return;
    const TimeState& t = World::current().time();
    s->resumeAt = 0;
    s->resumeFrame = t.frameCount + 1;
    // Copied, as this method is const. World clears the copy before resuming, so it cannot hold up
    // a later wait.
    s->until = condition;
}

}  // namespace bd
