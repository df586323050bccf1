// Play: the coroutine type of the autoplay player's plans. A plan is a coroutine that awaits whole
// frames and other plans; the player drives it one frame at a time from a stack of the plans in
// progress, so nothing here needs more of the compiler's coroutine support than suspending.
// Write no lambda inside a co_await expression: one compiler in use moves such a temporary into the
// coroutine frame bit by bit and destroys its captures twice. Name it first, then await.
#pragma once

#include "platform/motion/Coroutine.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace game::autoplay {

class Driver;

class [[nodiscard]] Play {
  public:
    struct promise_type {
        std::exception_ptr failure;
        Play get_return_object() { return Play(Handle::from_promise(*this)); }
        platform::coro::suspend_always initial_suspend() noexcept { return {}; }
        platform::coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = platform::coro::coroutine_handle<promise_type>;

    Play(Play&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Play& operator=(Play&&) = delete;
    ~Play() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a plan runs it to its end inside the awaiting one; its failure goes on upwards.
    bool await_ready() const noexcept { return false; }
    void await_suspend(platform::coro::coroutine_handle<>) const;
    void await_resume() const {
        if (handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
    }

    Handle handle() const { return handle_; }

  private:
    explicit Play(Handle h) : handle_(h) {}
    Handle handle_;
};

// What `co_await nextFrame()` suspends on: the plan goes on in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(platform::coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() {
    return {};
}

// Runs a top plan frame by frame. Plans awaited inside it are pushed on its stack and resumed from
// here, innermost first.
class Driver {
  public:
    // Starts a plan (dropping the one in progress); it first runs in the next step().
    void start(Play plan);
    void stop();
    bool running() const { return top_.has_value(); }
    // Runs the plans until one awaits the next frame or the top plan ends; rethrows a failure of
    // the top plan. Returns false once the top plan has ended.
    bool step();

    // The driver whose step() is running (plans reach it through their awaitables).
    static Driver& current();

  private:
    friend class Play;
    friend struct NextFrame;
    std::optional<Play> top_;
    std::vector<platform::coro::coroutine_handle<>> stack_;
    bool frameTaken_ = false;
};

} // namespace game::autoplay
