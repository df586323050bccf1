// Sprite animator (play, pause and resume, completion once, the single completion slot) and keyframe
// animator (interpolation, frozen while disabled, removal, additive clips, events that call
// scene-bound operations, clip reading).
#include "CallRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/media/Sprite.h"
#include "platform/motion/KeyframeAnimator.h"
#include "platform/motion/SpriteAnimator.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Steps a real engine a counted number of frames with default input, then checks sprite frames,
// transforms, callbacks, recorded calls and the log at exact counts. The arithmetic rests on 60
// engine frames making one second of clip time. Each fixture puts one animator on one object. The
// sprite tests assign clips directly and start them with play(), while the keyframe tests parse
// JSON through the registered field reader and the clip runs by itself. The sprite fixture spends
// its activation frame in SetUp; the keyframe fixture does not, so there the first frame a test
// runs already counts as a step.
void run(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i)
        e.tick({});
}

// ---------------------------------------------------------------- sprite animator

struct SpriteAnimatorFixture : ::testing::Test {
    Engine engine;
    // Plain pointers into what the engine created; they are only good while the engine member
    // lives and the object keeps these components.
    Object* plate = nullptr;
    Sprite* sprite = nullptr;
    SpriteAnimator* anim = nullptr;
    // Raised only by the callback that SetUp installs, so a test that sets its own completion
    // leaves this at 0.
    int completions = 0;

    void SetUp() override {
        plate = engine.create("PlateA").get();
        sprite = &plate->add<Sprite>();
        anim = &plate->add<SpriteAnimator>();
        // 4 frames at 10 fps: each frame lasts 6 engine frames, the clip 24.
        anim->clips = {{"idle", {"Plate-0"}, 10, true},
                       {"mix", {"Mix-1", "Mix-2", "Mix-3", "Mix-4"}, 10, false}};
        // The default is deliberately the second clip: playing the first one by mistake would show
        // "Plate-0" and fail the frame checks.
        anim->defaultClip = "mix";
        anim->setCompletion([this](SpriteAnimator&, const SpriteClip& c) {
            EXPECT_EQ(c.name, "mix");
            ++completions;
        });
        // Spent before any play(), so a test's count starts at 0 with play() and a clip ends
        // exactly 24 frames later.
        run(engine, 1); // activation
    }
};

TEST_F(SpriteAnimatorFixture, PlaysTheDefaultClipAndCompletesOnce) {
    anim->play();
    EXPECT_EQ(sprite->frame(), "Mix-1"); // shown at once
    run(engine, 5);
    EXPECT_EQ(sprite->frame(), "Mix-1");
    // The sixth frame is the first boundary: five frames after play() the first picture still
    // shows, one more switches it.
    run(engine, 1);
    EXPECT_EQ(sprite->frame(), "Mix-2");
    // 6 + 17 = 23 frames: the last picture has shown since frame 18, and one frame of it remains
    // before completion.
    run(engine, 17);
    EXPECT_EQ(sprite->frame(), "Mix-4");
    EXPECT_EQ(completions, 0);
    run(engine, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(anim->isPlaying());
    // Longer than a whole clip, so a hidden restart would show as a second completion.
    run(engine, 30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sprite->frame(), "Mix-4"); // holds the last frame
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(SpriteAnimatorFixture, ResumeContinuesWherePauseStopped) {
    // Resume must not act as play(): without an earlier pause it leaves the animator stopped.
    anim->resume(); // nothing paused: nothing starts
    EXPECT_FALSE(anim->isPlaying());
    anim->play();
    run(engine, 8); // into the second frame
    anim->pause();
    // Only 16 frames of the clip remain, so if time leaked through the pause the clip would have
    // completed here.
    run(engine, 100);
    EXPECT_EQ(sprite->frame(), "Mix-2");
    EXPECT_EQ(completions, 0);
    anim->resume();
    anim->resume(); // a second resume changes nothing
    // 8 + 15 = 23 frames, one short of the end. Had the pause or the double resume added or
    // dropped a frame, the completion would not fall on the next one.
    run(engine, 15);
    EXPECT_EQ(sprite->frame(), "Mix-4");
    EXPECT_EQ(completions, 0);
    run(engine, 1); // 8 + 16 = 24 frames played
    EXPECT_EQ(completions, 1);
}

TEST_F(SpriteAnimatorFixture, PlayRestartsTheCurrentClip) {
    anim->play("mix");
    run(engine, 20);
    // Four frames before the end. The 23 frames that follow without a completion show that the 20
    // already played are discarded.
    anim->play();
    EXPECT_EQ(sprite->frame(), "Mix-1");
    run(engine, 23);
    EXPECT_EQ(completions, 0);
    run(engine, 1);
    EXPECT_EQ(completions, 1);
    anim->play(); // after the end: from the start again
    run(engine, 24);
    EXPECT_EQ(completions, 2);
}

TEST_F(SpriteAnimatorFixture, SettingTheSlotReplacesTheCallback) {
    std::vector<std::string> calls;
    anim->setCompletion([&](SpriteAnimator&, const SpriteClip&) { calls.push_back("first"); });
    // Overwrites the slot before anything has played, so "first" must never be recorded.
    anim->setCompletion([&](SpriteAnimator& a, const SpriteClip&) {
        calls.push_back("second");
        // Replacing the slot from inside its own call is safe and takes effect next time.
        a.setCompletion([&](SpriteAnimator&, const SpriteClip&) { calls.push_back("third"); });
    });
    anim->play();
    // One full run for each callback: the first run records "second" and installs the third, which
    // the next run then calls. If the replacement ran at once, "third" would appear after the
    // first run too.
    run(engine, 24);
    anim->play();
    run(engine, 24);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "third"}));
}

TEST_F(SpriteAnimatorFixture, LoopingClipNeverCompletes) {
    // Index 1 is "mix", the default clip; the flag is changed before play() starts it.
    anim->clips[1].loop = true;
    anim->play();
    run(engine, 30);
    EXPECT_EQ(sprite->frame(), "Mix-2"); // 30 frames = 1 loop of 24 and 6 more
    // 230 frames in all, which is 9 loops and 14 frames: several passes over the end without a
    // completion.
    run(engine, 200);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(SpriteAnimatorFixture, FrozenWhileDisabledOrInactive) {
    anim->play();
    anim->setEnabled(false);
    run(engine, 50);
    EXPECT_EQ(sprite->frame(), "Mix-1");
    anim->setEnabled(true);
    plate->setActive(false);
    run(engine, 50);
    plate->setActive(true);
    // Exactly one clip length. No frame may be lost when the component is enabled or the object
    // activated again, or the completion would come too late for the check.
    run(engine, 24);
    EXPECT_EQ(completions, 1);
}

TEST_F(SpriteAnimatorFixture, FailingCallbackIsLoggedAndTheClipStillEnds) {
    // The exception must not escape from tick(): it becomes an "error: " line in the log, and the
    // animator has stopped all the same.
    anim->setCompletion(
        [](SpriteAnimator&, const SpriteClip&) { throw MissingObject("no active object named \"Spoon\""); });
    anim->play();
    run(engine, 24);
    EXPECT_TRUE(engine.log().contains("error: no active object named \"Spoon\""));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(SpriteAnimatorFixture, BadClipNamesAreLogged) {
    anim->play("stir");
    EXPECT_TRUE(engine.log().contains("error: no sprite clip \"stir\" on \"PlateA\""));
    EXPECT_FALSE(anim->isPlaying());
    // With the default cleared and no clip started so far, play() falls back to the head of the
    // list. "idle" is that head and not the earlier default, which tells the two apart.
    anim->defaultClip.clear();
    anim->play();
    EXPECT_EQ(anim->currentClip()->name, "idle"); // no default: the first clip
}

TEST(SpriteAnimatorClips, ReadFromTheSceneFile) {
    // The field reader's signature demands a resolver, but clips hold only names, numbers and
    // flags, so one that returns empty references is enough.
    struct NoReferences : ReferenceResolver {
        using ReferenceResolver::ReferenceResolver;
        ObjectRef resolve(const std::string&) const override { return {}; }
    };
    Engine engine;
    NoReferences refs(engine.registry());
    auto& a = engine.create("A")->add<SpriteAnimator>();
    // Taken from the registry by component and field name, so the test also covers the
    // registration of "clips".
    auto read = engine.registry().find("SpriteAnimator")->fields.at("clips");
    // Each entry leaves out one optional field: the first shows that loop defaults to false, the
    // second that fps defaults to 12.
    read(a, nlohmann::json::parse(R"j([{"name": "mix", "frames": ["M-1", "M-2"], "fps": 24},
                                      {"name": "blink", "frames": ["B-1"], "loop": true}])j"),
         refs);
    ASSERT_EQ(a.clips.size(), 2u);
    EXPECT_EQ(a.clips[0].fps, 24);
    EXPECT_FALSE(a.clips[0].loop);
    EXPECT_EQ(a.clips[1].fps, 12);
    EXPECT_TRUE(a.clips[1].loop);

    struct Case {
        const char* json;
        const char* message;
    };
    // Messages are matched as substrings. A clip without a name is reported by its position
    // counted from 1, the others by name.
    const Case bad[] = {
        {R"j({"name": "x"})j", "expected a list of clips"},
        {R"j([{"frames": ["a"]}])j", "clip 1: missing \"name\""},
        {R"j([{"name": "x", "frames": []}])j", "clip \"x\": \"frames\" must list at least one frame"},
        {R"j([{"name": "x", "frames": ["a"], "fps": 0}])j", "clip \"x\": \"fps\" must be above 0"},
        {R"j([{"name": "x", "frames": ["a"], "speed": 2}])j", "unknown field \"speed\""},
        {R"j([{"name": "x", "frames": ["a"]}, {"name": "x", "frames": ["b"]}])j",
         "clip \"x\": clip named twice"},
    };
    // ADD_FAILURE does not end the test, so an accepted entry is reported with its JSON and the
    // remaining ones still run.
    for (const Case& c : bad) {
        try {
            read(a, nlohmann::json::parse(c.json), refs);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(a.clips.size(), 2u); // a bad list leaves the clips as they were
}

// ---------------------------------------------------------------- keyframe animator

struct KeyframeFixture : ::testing::Test {
    Engine engine;
    // Must stay below engine: members are built in order of declaration, and the resolver is
    // constructed from the engine.
    platformtest::PathResolver refs{engine};
    Object* obj = nullptr;
    KeyframeAnimator* anim = nullptr;
    // Counts the calls of its scene-bound operations ("Counter.hit", "Counter.add", "Counter.fail").
    platformtest::CallRecorder* counter = nullptr;

    void SetUp() override {
        // Made before any clip is read, because reading a clip already looks up the objects and
        // operations its events name.
        counter = &platformtest::addCallRecorder(engine, "Counter", "add", "Bowl");
        obj = engine.create("HornBtn").get();
        anim = &obj->add<KeyframeAnimator>();
    }
    // Goes through the registered "clip" reader, so a malformed clip throws ContentError from
    // here, before any frame runs.
    void readClip(const char* json) {
        engine.registry()
            .find("KeyframeAnimator")
            ->fields.at("clip")(*anim, nlohmann::json::parse(json), refs);
    }
    // Returns a copy, so a saved position can be compared with a later one.
    Vec3 position() const { return obj->transform().localPosition(); }
};

// The tolerance absorbs rounding from summed time steps and interpolation. Values that the
// animator must not touch are compared exactly instead.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(KeyframeFixture, InterpolatesAbsoluteKeysAndLoops) {
    // A key is its time in seconds followed by the values. With no "length" given, the last key at
    // 1 s ends the cycle: 75 steps are 1.25 s, which wraps to 0.25 s and gives x = 0.5, y = 1.
    readClip(R"j({"position": [[0, 0, 0, 0], [1, 2, 4, 0]], "scale": [[0, 1, 1, 1], [1, 2, 2, 1]]})j");
    obj->transform().setLocalEuler({0, 0, 30});
    run(engine, 30); // the animator steps from its activation frame on: 30 steps are half way
    expectNear(position(), {1, 2, 0});
    expectNear(obj->transform().localScale(), {1.5f, 1.5f, 1});
    EXPECT_EQ(obj->transform().localEuler(), Vec3(0, 0, 30)); // not keyed: left alone
    run(engine, 45);                                          // 75 steps: 1 loop and a quarter
    expectNear(position(), {0.5f, 1, 0});
}

TEST_F(KeyframeFixture, OnceClipHoldsItsLastKey) {
    readClip(R"j({"loop": false, "rotation": [[0, 0, 0, 0], [0.5, 0, 0, 90]]})j");
    run(engine, 30);
    EXPECT_TRUE(anim->finished());
    expectNear(obj->transform().localEuler(), {0, 0, 90});
    // A finished clip no longer writes its last key: a rotation set from outside survives the next
    // ten frames.
    obj->transform().setLocalEuler({0, 0, 10});
    run(engine, 10);
    EXPECT_EQ(obj->transform().localEuler(), Vec3(0, 0, 10));
}

TEST_F(KeyframeFixture, FrozenWhileDisabledAndContinuesWhenEnabled) {
    readClip(R"j({"position": [[0, 0, 0, 0], [2, 2, 0, 0]]})j");
    run(engine, 30);
    anim->setEnabled(false);
    double frozenAt = anim->time();
    // Moved while frozen to show both sides: the animator leaves it alone when disabled, and its
    // absolute keys overwrite it once enabled. 60 steps are 1 s of 2, so x ends at 1.
    obj->transform().setLocalPosition({5, 5, 0});
    run(engine, 60);
    EXPECT_DOUBLE_EQ(anim->time(), frozenAt);
    EXPECT_EQ(position(), Vec3(5, 5, 0)); // a disabled animator touches nothing
    anim->setEnabled(true);
    run(engine, 30);
    expectNear(position(), {1, 0, 0}); // 60 steps played in all
}

TEST_F(KeyframeFixture, RemovalLeavesTheObjectWhereItWas) {
    readClip(R"j({"position": [[0, 0, 0, 0], [1, 3, 0, 0]]})j");
    run(engine, 20);
    obj->removeComponent(*anim);
    // The position is sampled one frame after the removal, so the test does not depend on whether
    // removal takes hold at once or at the end of a frame.
    run(engine, 1);
    Vec3 left = position();
    EXPECT_EQ(obj->tryGet<KeyframeAnimator>(), nullptr);
    run(engine, 40);
    EXPECT_EQ(position(), left);
    // After 20 steps x was about 1; this rules out a jump back to the first key.
    EXPECT_GT(left.x, 0.9f);
}

TEST_F(KeyframeFixture, AdditiveClipComposesWithOtherMotion) {
    readClip(R"j({"additive": true, "position": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]})j");
    obj->transform().setLocalPosition({3, 0, 0});
    // 15 steps are 0.25 s, half way up to the key at 0.5 s: an offset of 0.5 on y, on top of the x
    // = 3 set before.
    run(engine, 15);
    expectNear(position(), {3, 0.5f, 0});
    // Something else moves the object while it bobs: the bob goes on from there.
    obj->transform().setLocalPosition(position() + Vec3(1, 0, 0));
    run(engine, 45); // a whole cycle (60 steps) has passed: the offset is back to 0
    // The outside move of 1 on x is kept and only the bob's own 0.5 on y is taken back. Writing a
    // remembered start plus offset would give x = 3.
    expectNear(position(), {4, 0, 0});
}

TEST_F(KeyframeFixture, ColourKeysTintTheSprite) {
    Sprite& s = obj->add<Sprite>();
    readClip(R"j({"loop": false, "color": [[0, 1, 1, 1, 1], [1, 1, 0, 0]]})j");
    run(engine, 30);
    EXPECT_NEAR(s.color.g, 0.5f, 1e-4);
    // The first key sets alpha to 1 and the second omits it. Were the missing value read as 0,
    // half way would give 0.5.
    EXPECT_NEAR(s.color.a, 1, 1e-4); // alpha 1 when not given
}

TEST_F(KeyframeFixture, EventsCallOperationsEachTimeTheyArePassed) {
    // A clip may consist of events alone, with "length" setting the cycle. An argument can stand
    // in "arg" or in parentheses after the operation; a plain hit is recorded as -1.
    readClip(R"j({"length": 1, "events": [{"time": 0, "call": "Holder.Counter.hit"},
                                         {"time": 0.5, "call": "Holder.Counter.add", "arg": 3},
                                         {"time": 0.75, "call": "Holder.Counter.add(7)"}]
})j");
    run(engine, 1);
    EXPECT_EQ(counter->calls, (std::vector<int>{-1}));
    run(engine, 28);
    EXPECT_EQ(counter->calls, (std::vector<int>{-1})); // 29 steps: 0.5 s not yet passed
    // Two frames, 31 steps in all, go clearly past 0.5 s, so the check does not hang on rounding
    // at step 30 itself.
    run(engine, 2);
    EXPECT_EQ(counter->calls, (std::vector<int>{-1, 3}));
    run(engine, 30); // 61 steps: into the second cycle
    EXPECT_EQ(counter->calls, (std::vector<int>{-1, 3, 7, -1}));
    anim->setEnabled(false);
    run(engine, 120);
    EXPECT_EQ(counter->calls.size(), 4u); // frozen: no events
}

TEST_F(KeyframeFixture, EventAtTheEndOfAOnceClipFiresOnce) {
    readClip(R"j({"loop": false, "position": [[0, 0, 0, 0], [0.5, 1, 0, 0]],
                 "events": [{"time": 0.5, "call": "Holder.Counter.hit"}]})j");
    // The clip ends after 30 steps. The event on its very end must not be skipped by the stop, nor
    // repeated in the 70 frames of holding.
    run(engine, 100);
    EXPECT_EQ(counter->calls, (std::vector<int>{-1}));
}

TEST_F(KeyframeFixture, FailingEventIsLoggedAndTheOthersRun) {
    readClip(R"j({"length": 1, "events": [{"time": 0.1, "call": "Holder.Counter.fail"},
                                         {"time": 0.1, "call": "Holder.Counter.hit"}]})j");
    // 10 steps are about 0.17 s, past both events at 0.1 s. The failing one is listed first, so
    // the hit proves that the list goes on after the error.
    run(engine, 10);
    EXPECT_TRUE(engine.log().contains("error: no active object named \"Bowl\""));
    EXPECT_EQ(counter->calls, (std::vector<int>{-1}));
}

TEST_F(KeyframeFixture, EventThatRemovesItsAnimatorStopsTheRest) {
    // Removes the animator while that animator is still going through its own events.
    struct Remover : Component {
        void removeAnimator() {
            Object& o = engine().find("HornBtn").checked();
            o.removeComponent(o.get<KeyframeAnimator>());
        }
    };
    // Registration and the component on "Holder" must both precede readClip, which rejects an
    // event whose operation it cannot find.
    engine.registry().add<Remover>("Remover").op("removeAnimator", &Remover::removeAnimator);
    engine.find("Holder")->add<Remover>();
    readClip(R"j({"length": 1, "events": [{"time": 0.1, "call": "Holder.Remover.removeAnimator"},
                                         {"time": 0.1, "call": "Holder.Counter.hit"}]})j");
    // One whole cycle. The second event has the same time as the first, so it falls due in the
    // same step and must still be dropped.
    run(engine, 60);
    EXPECT_TRUE(counter->calls.empty());
}

TEST_F(KeyframeFixture, BadClipsAreContentErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Covers key shape, key order, clip fields and event bindings. The last entries show that
    // object names, operation names and argument use are checked on reading, not when the event
    // comes due.
    const Case cases[] = {
        {R"j({"position": [[0, 1, 2]]})j", "\"position\" keys must be [time, x, y, z]"},
        {R"j({"scale": [[0, 1, 1, 1], [-1, 1, 1, 1]]})j",
         "key times must start at 0 or later and never go back"},
        {R"j({"scale": [[1, 1, 1, 1], [0.5, 1, 1, 1]]})j", "never go back"},
        {R"j({"color": [[0, 1, 1]]})j", "\"color\" keys must be [time, r, g, b] or [time, r, g, b, a]"},
        {R"j({"position": []})j", "must be a list of keys"},
        {R"j({"length": -1})j", "\"length\" must be 0 or more"},
        {R"j({"loop": 1})j", "\"loop\": expected true or false"},
        {R"j({"speed": 1})j", "unknown field \"speed\""},
        {R"j({"events": [{"call": "Holder.Counter.hit"}]})j", "each event needs a \"time\""},
        {R"j({"events": [{"time": 1, "call": "Nowhere.Counter.hit"}]})j", "no object \"Nowhere\""},
        {R"j({"events": [{"time": 1, "call": "Holder.Counter.jump"}]})j", "has no operation \"jump\""},
        {R"j({"events": [{"time": 1, "call": "Holder.Counter.hit", "arg": 2}]})j", "takes no argument"},
        {R"j({"events": [{"time": 1, "call": "Holder.Counter.add(2)", "arg": 2}]})j", "argument given twice"},
    };
    for (const Case& c : cases) {
        try {
            readClip(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << ": " << e.what();
        }
    }
}

} // namespace
