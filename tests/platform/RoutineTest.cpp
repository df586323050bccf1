// Stepwise routines: waits resume on the right frame, routines end with their component or object,
// failures inside a routine follow the failure rule, and routines run before the frame's tweens.
#include "platform/motion/Routine.h"
#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Owner : Component {};

// A routine local that sets its flag when it goes, so a test sees the routine's frame freed.
struct Dropped {
    std::shared_ptr<bool> flag;
    ~Dropped() { *flag = true; }
};

// Notes the frame of every step: at the start, then after each of the given waits.
Routine steps(Engine& engine, std::vector<double> waits, std::vector<uint64_t>* frames,
              std::shared_ptr<bool> dropped) {
    Dropped d{std::move(dropped)};
    frames->push_back(engine.frame());
    for (double w : waits) {
        co_await wait(w);
        frames->push_back(engine.frame());
    }
}

struct RoutineFixture : ::testing::Test {
    Engine engine;
    ObjectRef holder = engine.create("Holder");
    Owner& owner = holder->add<Owner>();
    std::vector<uint64_t> frames;
    std::shared_ptr<bool> dropped = std::make_shared<bool>(false);

    void after(uint64_t frame) {
        while (engine.frame() <= frame)
            engine.tick(Input{});
    }
};

TEST_F(RoutineFixture, WaitsResumeOnTheFrameTheirTimeIsUp) {
    after(9);
    startRoutine(owner, steps(engine, {2, 0.5, 0, 0.01, 1.0 / 60}, &frames, dropped));
    EXPECT_EQ(frames, (std::vector<uint64_t>{10})); // ran at once up to its first wait
    after(200);
    EXPECT_EQ(frames, (std::vector<uint64_t>{10, 130, 160, 161, 162, 163}));
    EXPECT_TRUE(*dropped); // finished routines are freed
}

TEST_F(RoutineFixture, EndsWhenItsComponentIsRemoved) {
    startRoutine(owner, steps(engine, {1, 1}, &frames, dropped));
    after(70);
    holder->removeComponent(owner);
    after(200);
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 60}));
    EXPECT_TRUE(*dropped);
}

TEST_F(RoutineFixture, EndsWhenItsObjectIsDestroyed) {
    startRoutine(owner, steps(engine, {1, 1}, &frames, dropped));
    after(30);
    engine.destroy(holder);
    after(200);
    EXPECT_EQ(frames, (std::vector<uint64_t>{0}));
    EXPECT_TRUE(*dropped);
}

TEST_F(RoutineFixture, OthersGoOnWhenOneEnds) {
    ObjectRef other = engine.create("Other");
    std::vector<uint64_t> otherFrames;
    startRoutine(owner, steps(engine, {1, 1}, &frames, dropped));
    startRoutine(other->add<Owner>(), steps(engine, {1, 1}, &otherFrames, std::make_shared<bool>()));
    after(30);
    engine.destroy(holder);
    after(200);
    EXPECT_EQ(otherFrames, (std::vector<uint64_t>{0, 60, 120}));
}

Routine failing(Engine& engine, int* passes) {
    for (;;) {
        ++*passes;
        co_await wait(1);
        engine.find("Text")->transform().setPosition({0, 1, 0});
    }
}

TEST_F(RoutineFixture, FailureIsLoggedAndEndsOnlyThatRoutine) {
    int passes = 0;
    startRoutine(owner, failing(engine, &passes));
    startRoutine(owner, steps(engine, {2}, &frames, dropped));
    after(200);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_TRUE(engine.log().contains("error: no active object named \"Text\""));
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 120}));
}

Routine failsAtOnce(Engine& engine) {
    engine.find("Text")->setActive(false);
    co_return;
}

TEST_F(RoutineFixture, FailureBeforeTheFirstWaitDoesNotReachTheCaller) {
    EXPECT_NO_THROW(startRoutine(owner, failsAtOnce(engine)));
    EXPECT_TRUE(engine.log().contains("error: no active object named \"Text\""));
}

TEST_F(RoutineFixture, BadWaitIsLoggedAndWaitsOneFrame) {
    startRoutine(owner, steps(engine, {-1}, &frames, dropped));
    after(5);
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1}));
    EXPECT_TRUE(engine.log().contains("error: routine wait of -1 s is not a time of 0 s or more"));
}

TEST_F(RoutineFixture, DetachedOwnerThrowsMissingObject) {
    Owner loose;
    EXPECT_THROW(startRoutine(loose, steps(engine, {1}, &frames, dropped)), MissingObject);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(dropped.use_count(), 1); // the routine was dropped without running
}

// A title text that falls with a bounce after 1 s and rises again every 2 s.
Routine bounceText(ObjectRef text) {
    for (int i = 0; i < 100000; ++i) {
        tween::moveY(text, 3.28f, 1, {.delay = 1, .ease = Ease::OutBounce});
        co_await wait(2);
        tween::moveY(text, 3.77f, 2);
    }
}

TEST_F(RoutineFixture, RoutinesRunBeforeTheTweensOfTheFrame) {
    ObjectRef text = engine.create("Text");
    text->transform().setPosition({0, 3.77f, 0});
    startRoutine(owner, bounceText(text));
    after(120);
    // The fall completes in the frame the rise is started, and the rise leaves from there.
    EXPECT_FLOAT_EQ(text->transform().position().y, 3.28f);
    after(179);
    EXPECT_GT(text->transform().position().y, 3.28f);
    after(180); // the next fall begins from where the rise has got to (out-quad half way: 0.75)
    EXPECT_NEAR(text->transform().position().y, 3.28f + (3.77f - 3.28f) * 0.75f, 1e-5);
    after(240); // as the later tween, the fall wins over the rise that ends in the same frame
    EXPECT_FLOAT_EQ(text->transform().position().y, 3.28f);
}

} // namespace
