// Stepwise routines: coroutines owned by a component that wait for game time and are resumed on the
// main loop, before the tweens of the frame. A routine ends, without being resumed again, when its
// component is detached or its object destroyed (so also when its scene is unloaded).
#pragma once

#include "platform/motion/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class Component;
class Engine;
struct Wait;

// Return type of a routine: `Routine Title::movement() { ...; co_await wait(2); ... }`. Calling the
// function only makes the routine; it runs once handed to startRoutine. May await only wait().
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        Engine* engine = nullptr; // set by startRoutine before the first step
        uint64_t wakeFrame = 0;   // engine frame from which the routine may go on
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
        const Wait& await_transform(const Wait& w) noexcept { return w; }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    // A routine never started is dropped without running.
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine over to the routine facility.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What `co_await wait(s)` suspends on: a wait begun in frame f goes on in frame f + round(s x 60)
// (Engine::delayFrames), and a wait of less than half a frame in the next frame.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// A wait of `seconds` of game time. A negative or non-finite time writes an "error: ..." line and
// waits one frame.
inline Wait wait(double seconds) {
    return Wait{seconds};
}

// Runs the routine at once up to its first wait (inside this call), then resumes it on the main
// loop until it returns or its owner goes. The owner must be attached: throws MissingObject
// otherwise. An exception thrown inside the routine is logged as "error: ..." (the failure rule)
// and ends that routine only; the caller goes on.
void startRoutine(Component& owner, Routine routine);

// Adds the routine facility to an engine; installPlatformSystems calls it first of all facilities.
void installRoutines(Engine& engine);

} // namespace platform
