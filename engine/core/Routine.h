#pragma once

#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Scheduler;

/// Waits a resumable routine can make. Game-time waits stop while the time scale is 0.
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resumes in the next frame, after Update.
struct NextFrame {};
/// Resumes after the current frame has been completed and drawn.
struct EndOfFrame {};

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame };

/// A resumable routine: a coroutine owned by a component and driven by the frame loop.
/// Written as `Routine Foo() { ...; co_await WaitForSeconds{0.5f}; ... }` and started with
/// `StartCoroutine(Foo())`, which runs its first step at once.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct Awaiter {
        promise_type* promise;
        WaitKind kind;
        double amount;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Scheduler* scheduler = nullptr;
        WaitKind kind = WaitKind::None;
        double until = 0.0;   // game or real time at which a timed wait ends
        long long frame = 0;  // frame in which the routine suspended
        std::exception_ptr error;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Awaiter await_transform(WaitForSeconds w) { return {this, WaitKind::GameTime, w.seconds}; }
        Awaiter await_transform(WaitForSecondsRealtime w) {
            return {this, WaitKind::RealTime, w.seconds};
        }
        Awaiter await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0.0}; }
        Awaiter await_transform(EndOfFrame) { return {this, WaitKind::EndOfFrame, 0.0}; }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace engine
