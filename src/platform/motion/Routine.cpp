// The routine facility: the suspended routines in start order with their owners, resumed once a
// frame when their wait is over; a routine whose owner has gone is dropped at the next step. Waits
// are counted in whole frames, so they are exact to the frame.
#include "platform/motion/Routine.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

class RoutineSystem final : public System {
  public:
    explicit RoutineSystem(Engine& engine) : engine_(engine) {}
    RoutineSystem(const RoutineSystem&) = delete;
    RoutineSystem& operator=(const RoutineSystem&) = delete;
    ~RoutineSystem() override {
        for (auto& r : routines_)
            if (r.handle) r.handle.destroy();
    }

    void start(Component& owner, Routine::Handle h) {
        h.promise().engine = &engine_;
        if (step(h)) return h.destroy();
        routines_.push_back({h, owner.weak_from_this()});
    }

    void advance(double) override {
        uint64_t now = engine_.frame();
        // Routines started during this step have waited no frame yet; they are left for later.
        size_t count = routines_.size();
        for (size_t i = 0; i < count; ++i) {
            Routine::Handle h = routines_[i].handle;
            if (!ownerLive(routines_[i])) {
                end(i);
            } else if (h.promise().wakeFrame <= now && step(h)) {
                end(i);
            }
        }
        std::erase_if(routines_, [](const Entry& r) { return !r.handle; });
    }

  private:
    struct Entry {
        Routine::Handle handle;
        std::weak_ptr<Component> owner;
    };

    static bool ownerLive(const Entry& r) {
        auto c = r.owner.lock();
        return c && c->isLive();
    }

    // Runs the routine to its next wait under the failure rule; true once it has ended.
    bool step(Routine::Handle h) {
        engine_.guard([&] { h.resume(); });
        if (std::exception_ptr failure = std::exchange(h.promise().failure, nullptr))
            engine_.guard([&] { std::rethrow_exception(failure); });
        return h.done();
    }

    void end(size_t i) {
        routines_[i].handle.destroy();
        routines_[i].handle = {};
    }

    Engine& engine_;
    std::vector<Entry> routines_;
};

} // namespace

void Wait::await_suspend(Routine::Handle h) const {
    Engine& engine = *h.promise().engine;
    uint64_t frames = 1;
    if (!std::isfinite(seconds) || seconds < 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", seconds);
        engine.logError(std::string("routine wait of ") + text + " s is not a time of 0 s or more");
    } else {
        // A suspended routine goes on in a later frame at the soonest, so a wait of 0 is one frame.
        frames = std::max<uint64_t>(1, Engine::delayFrames(seconds));
    }
    h.promise().wakeFrame = engine.frame() + frames;
}

void startRoutine(Component& owner, Routine routine) {
    Engine& engine = owner.engine();
    if (Routine::Handle h = routine.release()) engine.system<RoutineSystem>().start(owner, h);
}

void installRoutines(Engine& engine) {
    engine.addSystem<RoutineSystem>(engine);
}

} // namespace platform
