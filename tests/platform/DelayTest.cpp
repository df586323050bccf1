// The rule of every delayed facility: a delay of T seconds started during frame f completes in
// frame f + round(T x 60), whether it was started from a per-frame hook, from a callback that runs
// during a frame (a tween's completion) or from a script line (which takes effect in its frame).
// One table of moments for each facility: delayed destruction, delayed calls, tween delays and
// routine waits.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/driver/Script.h"
#include "platform/motion/DelayedCall.h"
#include "platform/motion/Routine.h"
#include "platform/motion/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace platform;

namespace {

enum class From { Hook, Callback, ScriptLine };
const char* name(From f) {
    return f == From::Hook ? "hook" : f == From::Callback ? "callback" : "script line";
}

// Starts the delay under test when asked: from its per-frame hook in frame 10, from a tween's
// completion callback in frame 10, or from the script's "call Starter.go" line taking effect in
// frame 10. Its "done" operation notes the frame a delayed call arrives in.
struct Starter : Component {
    std::function<void()> start;
    std::optional<uint64_t> startedIn, doneIn;
    bool fromHook = false;
    void go() {
        startedIn = engine().frame();
        start();
    }
    void done() { doneIn = engine().frame(); }
    void onFrame() override {
        if (fromHook && engine().frame() == 10) go();
    }
};

// Notes the frame its object's components activate in (a delayed call counts from activation).
struct ActivationProbe : Component {
    std::optional<uint64_t> in;
    void onActivate() override { in = engine().frame(); }
};

Routine waitThenNote(double seconds, std::optional<uint64_t>* in) {
    co_await wait(seconds);
    *in = Engine::current().frame();
}

class DelayTest : public testing::TestWithParam<From> {
  protected:
    // Runs until frame 10 has started the delay and `completed` says it is over (checked after each
    // frame), at most 400 frames; returns the frame it completed in, relative to the start's frame.
    long run(const std::function<void(Engine&, Starter&)>& start, const std::function<bool()>& completed,
             std::optional<uint64_t>* startFrame = nullptr) {
        Engine engine;
        engine.registry().add<Starter>("Starter").op("go", &Starter::go).op("done", &Starter::done);
        Object& holder = *engine.create("Holder");
        Starter& starter = holder.add<Starter>();
        starter.start = [&] { start(engine, starter); };
        std::optional<ScriptPlayer> script;
        switch (GetParam()) {
        case From::Hook:
            starter.fromHook = true;
            break;
        case From::Callback:
            // A tween of 9 frames made before frame 1 completes during frame 10.
            engine.tick({});
            tween::moveX(holder, 1, 9.0 / 60, {.onComplete = [&] { starter.go(); }});
            break;
        case From::ScriptLine:
            script.emplace(
                Script::parse("frames 10\ncall Starter.go\nframes 400", "delay.txt", engine.registry()));
            break;
        }
        Input in;
        for (int i = 0; i < 420; ++i) {
            if (script) script->nextFrame(engine, in);
            engine.tick(in);
            if (starter.startedIn && completed()) {
                EXPECT_EQ(*starter.startedIn, 10u) << name(GetParam());
                uint64_t from = startFrame && *startFrame ? **startFrame : *starter.startedIn;
                return long(engine.frame() - 1) - long(from);
            }
        }
        ADD_FAILURE() << "never completed";
        return -1;
    }

    // Delays in seconds and the frames they last: round(T x 60), halves away from zero.
    struct Moment {
        double seconds;
        long frames;
    };
    static constexpr Moment kMoments[] = {{0, 0},    {0.004, 0}, {1.0 / 60, 1}, {0.02, 1},        {0.025, 2},
                                          {0.5, 30}, {2, 120},   {0.99, 59},    {119.6 / 60, 120}};
};

TEST_P(DelayTest, DelayedDestruction) {
    for (Moment m : kMoments) {
        SCOPED_TRACE(m.seconds);
        ObjectRef target;
        long frames = run(
            [&](Engine& e, Starter&) {
                target = e.create("Target");
                e.destroy(target, m.seconds);
            },
            [&] { return !target; });
        EXPECT_EQ(frames, m.frames) << "destroyed in that frame's end-of-frame work";
    }
}

TEST_P(DelayTest, DelayedCall) {
    for (Moment m : kMoments) {
        SCOPED_TRACE(m.seconds);
        ActivationProbe* probe = nullptr;
        Starter* starter = nullptr;
        std::optional<uint64_t> activated;
        long frames = run(
            [&](Engine& e, Starter& s) {
                starter = &s;
                Object& caller = *e.create("Caller");
                probe = &caller.add<ActivationProbe>();
                DelayedCall& d = caller.add<DelayedCall>();
                d.delay = m.seconds;
                d.call = {&s.object(), "Holder", "Starter", "done", std::nullopt};
            },
            [&] {
                if (probe && probe->in) activated = probe->in;
                return starter && starter->doneIn.has_value();
            },
            &activated);
        EXPECT_EQ(frames, m.frames) << "counted from the frame it activates in";
    }
}

TEST_P(DelayTest, TweenDelay) {
    for (Moment m : kMoments) {
        SCOPED_TRACE(m.seconds);
        std::optional<uint64_t> begun;
        long frames = run(
            [&](Engine& e, Starter&) {
                Object& target = *e.create("Target");
                tween::moveX(target, 5, 1.0, {.delay = m.seconds, .onStart = [&] { begun = e.frame(); }});
            },
            [&] { return begun.has_value(); });
        EXPECT_EQ(frames, m.frames) << "begins in that frame";
    }
}

TEST_P(DelayTest, RoutineWait) {
    for (Moment m : kMoments) {
        SCOPED_TRACE(m.seconds);
        std::optional<uint64_t> resumed;
        long frames = run([&](Engine&, Starter& s) { startRoutine(s, waitThenNote(m.seconds, &resumed)); },
                          [&] { return resumed.has_value(); });
        // A suspended routine goes on in a later frame at the soonest.
        EXPECT_EQ(frames, std::max(1L, m.frames)) << "goes on in that frame";
    }
}

INSTANTIATE_TEST_SUITE_P(From, DelayTest, testing::Values(From::Hook, From::Callback, From::ScriptLine),
                         [](const testing::TestParamInfo<From>& info) {
                             return std::string(info.param == From::Hook       ? "Hook"
                                                : info.param == From::Callback ? "Callback"
                                                                               : "ScriptLine");
                         });

} // namespace
