// Easing curves, tween timing to the frame, loops, creation-order priority, the end of tweens whose
// object is gone, jump and punch shapes, bad input, and the named-argument rotate tweens.
#include "platform/motion/Tween.h"
#include "platform/core/Engine.h"
#include "platform/motion/NamedTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// ---------------------------------------------------------------- easing

struct EasePoint {
    Ease curve;
    // Progress t runs from 0 to 1. The expected value is the eased share of the way and may leave
    // that range, as InBack does at 0.5.
    double t, expected;
};

TEST(Easing, KnownPoints) {
    // The rows pin the curves to each other as well as to their formulas. OutBounce at 0.5 is
    // 0.765625, so InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of
    // that, 0.1171875. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    const EasePoint table[] = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InOutQuad, 0.75, 0.875},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},
        {Ease::InOutCubic, 0.25, 0.0625},
        {Ease::InSine, 0.5, 1 - std::sqrt(0.5)},
        {Ease::OutSine, 0.5, std::sqrt(0.5)},
        {Ease::InOutSine, 0.5, 0.5},
        {Ease::OutBounce, 0.5, 0.765625},
        {Ease::InBounce, 0.5, 0.234375},
        {Ease::OutBounce, 0.2, 0.3025},
        {Ease::InOutBounce, 0.25, 0.1171875},
        {Ease::InElastic, 0.5, -0.015625},
        {Ease::OutElastic, 0.5, 1.015625},
        {Ease::InBack, 0.5, -0.0876975},
        {Ease::OutBack, 0.5, 1.0876975},
        {Ease::InOutBack, 0.25, -0.0996818},
        {Ease::InExpo, 0.5, 0.03125},
        {Ease::InCirc, 0.6, 0.2},
    };
    // The tolerance of 1e-6 leaves room for expected values written with seven decimals, such as
    // the one for InOutBack.
    for (const auto& p : table)
        EXPECT_NEAR(ease(p.curve, p.t), p.expected, 1e-6) << easeName(p.curve) << " at " << p.t;
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndIsFoundByName) {
    // The cast relies on the enumerators of Ease being numbered from 0 to kEaseCount - 1 without
    // gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease c = static_cast<Ease>(i);
        EXPECT_NEAR(ease(c, 0), 0, 1e-9) << easeName(c);
        EXPECT_NEAR(ease(c, 1), 1, 1e-9) << easeName(c);
        // The round trip fails if two curves share a name or if a curve has a name that the lookup
        // does not know.
        EXPECT_EQ(easeNamed(easeName(c)), c);
    }
    EXPECT_EQ(easeNamed("easeInBounce"), Ease::InBounce);
    EXPECT_EQ(easeNamed("linear"), Ease::Linear);
    EXPECT_FALSE(easeNamed("easeOutWobble"));
    // The lookup is case-sensitive: "easeInBounce" is found above, while a capital first letter is
    // not accepted.
    EXPECT_FALSE(easeNamed("EaseInBounce"));
}

// ---------------------------------------------------------------- fixture

struct TweenFixture : ::testing::Test {
    Engine engine;
    // Needed because calls such as tween::init and tween::running take no engine and use the
    // current one. Members are built in this order and destroyed in reverse, so the scope must
    // stay below engine: it then ends while the engine still exists.
    Engine::Scope current{engine}; // the world is built and used between frames
    ObjectRef box = engine.create("Box");
    std::vector<std::string> events;

    // Runs frames until the frame with this number (engine.frame() inside it) has run.
    void after(uint64_t frame) {
        // Between frames, frame() is the number of the next frame to run, so the comparison must
        // include equality: after(0) runs one frame and leaves frame() at 1. A frame that has
        // already run makes the call do nothing.
        while (engine.frame() <= frame)
            engine.tick(Input{});
    }
    // A callback that records its label and the frame it ran in.
    std::function<void()> note(std::string label) {
        // The label is copied into the callback, while the frame number is read when the callback
        // runs, not when note() is called.
        return [this, label] { events.push_back(label + "@" + std::to_string(engine.frame())); };
    }
    Transform& tr() { return box->transform(); }
    float x() { return tr().position().x; }
};

// ---------------------------------------------------------------- timing

TEST_F(TweenFixture, DelayStartAndCompletionLandOnTheirFrames) {
    // At 60 frames a second the delay of 3 s ends in frame 180 and the move of 1 s ends 60 frames
    // later, in frame 240.
    tween::moveX(box, 8, 1.0, {.delay = 3, .onStart = note("start"), .onComplete = note("done")});
    // Frame 179 is the last one of the delay, so neither a callback nor a movement may show yet.
    after(179);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(x(), 0);
    after(240);
    EXPECT_EQ(events, (std::vector<std::string>{"start@180", "done@240"}));
    EXPECT_EQ(x(), 8);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayRunsOut) {
    // The exit leaves from where the first move has put the object, not from where it was.
    tween::moveX(box, 2, 1.0, {.ease = Ease::Linear});
    // The first move ends at 2 in frame 60, and this one begins there in frame 180. Halfway, in
    // frame 210, x is 2 + (8 - 2) / 2 = 5. A start value read at the call would be 0 and would
    // give 4.
    tween::moveX(box, 8, 1.0, {.delay = 3, .ease = Ease::Linear});
    after(179);
    EXPECT_FLOAT_EQ(x(), 2);
    after(210);
    EXPECT_FLOAT_EQ(x(), 5);
}

// Starts a tween from its activation, so timing counts from a frame inside the loop.
struct Starter : Component {
    // Set by the test after the component is added. The completion callback follows this pointer,
    // so it must be set before the tween ends.
    std::vector<std::string>* events = nullptr;
    void onActivate() override {
        // The explicit this-> is required: the new variable hides the method of the same name
        // within its own initializer.
        auto self = this->self<Starter>();
        tween::scale(object(), {2, 2, 2}, 0.5,
                     {.delay = 0.25, .onComplete = [self] {
                          self->events->push_back("done@" + std::to_string(self->engine().frame()));
                      }});
    }
};

TEST_F(TweenFixture, TimesCountFromTheFrameOfTheCall) {
    // Frames 0 to 9 have run, so the component activates in frame 10. The delay of 0.25 s adds 15
    // frames and the tween of 0.5 s adds 30, which gives 55.
    after(9);
    box->add<Starter>().events = &events; // activates in frame 10
    after(60);
    EXPECT_EQ(events, (std::vector<std::string>{"done@55"}));
    EXPECT_EQ(tr().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenFixture, ZeroDurationSetsAtTheCallAndCallsBackInTheFrame) {
    tr().setLocalScale({0, 0, 0});
    // The value is written inside the call, before a frame has run, but the callbacks wait for the
    // next step. Code that starts such a tween can therefore finish its own work before its
    // callbacks run.
    tween::scale(box, {1, 1, 1}, 0, {.onStart = note("start"), .onComplete = note("done")});
    EXPECT_EQ(tr().localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(events.empty());
    after(0);
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "done@0"}));
}

TEST_F(TweenFixture, ZeroDurationAfterADelaySetsWhenTheDelayRunsOut) {
    tr().setLocalScale({0, 0, 0});
    // With a delay the value is not written at the call either. It stays at 0 through frame 29 and
    // changes in frame 30, together with the completion callback.
    tween::scale(box, {1, 1, 1}, 0, {.delay = 0.5, .onComplete = note("done")});
    after(29);
    EXPECT_EQ(tr().localScale(), (Vec3{0, 0, 0}));
    after(30);
    EXPECT_EQ(tr().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"done@30"}));
}

TEST_F(TweenFixture, ChainedTweenStartsInTheFrameItsPredecessorCompletes) {
    tween::moveX(box, 1, 0.5,
                 {.onComplete = [this] { tween::moveY(box, 1, 0.5, {.onStart = note("next")}); }});
    // The callback adds a tween while the step is still running, and that tween must be picked up
    // in the same step. It starts in frame 30 rather than 31 and has ended by frame 60.
    after(60);
    EXPECT_EQ(events, (std::vector<std::string>{"next@30"}));
    EXPECT_EQ(tr().position(), (Vec3{1, 1, 0}));
}

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndTheFirstInitFixesIt) {
    ObjectRef other = engine.create("Other");
    tween::moveX(box, 1, 1.0);
    // The tween on box was made before this call and keeps OutQuad, although its first frame runs
    // later: the ease is settled when the tween is made. Halfway, OutQuad gives 0.75 and Linear
    // gives 0.5. If the second init took effect, the other object would be at 0.25.
    tween::init({.defaultEase = Ease::Linear});
    tween::init({.defaultEase = Ease::InQuad});
    tween::moveX(other, 1, 1.0);
    after(30);
    EXPECT_FLOAT_EQ(x(), 0.75f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 0.5f);
}

// ---------------------------------------------------------------- loops

struct LoopCase {
    tween::Loop loop;
    // Number of plays, where each direction of a Yoyo counts as one. -1 repeats without end, and 0
    // behaves like a single play.
    int loops;
    uint64_t frame;
    float x;
    bool done;
};

TEST_F(TweenFixture, LoopKinds) {
    // Each play takes 60 frames. In frame 75 the second play is a quarter through, so Restart
    // gives 0.25 and Yoyo, on its way back, gives 0.75. Incremental in frame 150 has two full
    // plays and a half behind it, so 2.5. A finished Yoyo rests at 0 after an even number of plays
    // and at 1 after an odd number.
    const LoopCase table[] = {
        {tween::Loop::Restart, 2, 30, 0.5f, false},
        {tween::Loop::Restart, 2, 75, 0.25f, false},
        {tween::Loop::Restart, 2, 120, 1, true},
        {tween::Loop::Yoyo, 2, 75, 0.75f, false},
        {tween::Loop::Yoyo, 2, 120, 0, true},
        {tween::Loop::Yoyo, 3, 180, 1, true},
        {tween::Loop::Incremental, 3, 150, 2.5f, false},
        {tween::Loop::Incremental, 3, 180, 3, true},
        {tween::Loop::Yoyo, -1, 6030, 0.5f, false},
        {tween::Loop::Restart, 0, 60, 1, true},
    };
    for (const auto& c : table) {
        // Each row gets a fresh engine, so its frames count from 0. The fixture's engine stays the
        // current one here and is not ticked, so the tween has to run in the engine of its target.
        Engine e;
        ObjectRef o = e.create("Looper");
        bool done = false;
        tween::moveX(o, 1, 1.0, {.ease = Ease::Linear, .loops = c.loops, .loop = c.loop, .onComplete = [&] {
                                     done = true;
                                 }});
        while (e.frame() <= c.frame)
            e.tick(Input{});
        EXPECT_NEAR(o->transform().position().x, c.x, 1e-5)
            << "loop " << int(c.loop) << " x" << c.loops << " at frame " << c.frame;
        EXPECT_EQ(done, c.done) << "loop " << int(c.loop) << " x" << c.loops << " at frame " << c.frame;
    }
}

TEST_F(TweenFixture, IncrementalRotationAddsHalfTurnsAboutX) {
    // A tray that wobbles over: four plays of 180 after 0.2 s, each 0.2 s, with in-elastic easing.
    tween::rotateTo(box, {180, 0, 0}, 0.2,
                    {.delay = 0.2,
                     .ease = Ease::InElastic,
                     .loops = 4,
                     .loop = tween::Loop::Incremental,
                     .onComplete = note("done")});
    const float ends[] = {180, 360, 540, 720};
    for (int play = 0; play < 4; ++play) {
        // The delay takes 12 frames and each play 12 more, so the plays end in frames 24, 36, 48
        // and 60.
        after(12 + 12 * (play + 1));
        // The angle is expected to go on past 360 up to 720 instead of wrapping. This shows that
        // each play adds its 180 to the end of the one before.
        EXPECT_NEAR(tr().euler().x, ends[play], 1e-3) << "play " << play;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"done@60"}));
}

TEST_F(TweenFixture, BackAndForthRotationEndsWhereItStarted) {
    // Two plays make one trip there and back: the delay ends in frame 30, the turn reaches 180 in
    // frame 60 and is back at 0 in frame 90.
    tween::rotateTo(box, {180, 0, 0}, 0.5, {.delay = 0.5, .loops = 2, .loop = tween::Loop::Yoyo});
    after(60);
    EXPECT_NEAR(tr().euler().x, 180, 1e-3);
    after(90);
    EXPECT_NEAR(tr().euler().x, 0, 1e-3);
}

// ---------------------------------------------------------------- rotation

TEST_F(TweenFixture, RotateToTakesTheShortestWayPerAxis) {
    tr().setEuler({0, 0, 350});
    // From 350 to 10 the short way is +20, not -340. The angle passes 360 halfway and ends at 370,
    // which is the same direction as 10.
    tween::rotateTo(box, {0, 0, 10}, 1.0, {.ease = Ease::Linear});
    after(30);
    EXPECT_NEAR(tr().euler().z, 360, 1e-3);
    after(60);
    EXPECT_NEAR(tr().euler().z, 370, 1e-3);

    // A needle set at once to -270 lands on the same angle as +90.
    ObjectRef needle = engine.create("Needle");
    tween::rotateTo(needle, {0, 0, -270}, 0);
    EXPECT_NEAR(needle->transform().euler().z, 90, 1e-3);
}

TEST_F(TweenFixture, RotateByAddsToTheAngleItHasWhenItBegins) {
    tr().setEuler({0, 0, 30});
    // Unlike rotateTo, the amount is not shortened: -270 stays three quarter turns backwards. The
    // turn runs from frame 30 to frame 210, so in frame 120 it is half done, at 30 - 135.
    tween::rotateBy(box, {0, 0, -270}, 3.0, {.delay = 0.5, .ease = Ease::Linear});
    after(30);
    EXPECT_NEAR(tr().euler().z, 30, 1e-3);
    after(120);
    EXPECT_NEAR(tr().euler().z, 30 - 135, 1e-3);
    after(210);
    EXPECT_NEAR(tr().euler().z, 30 - 270, 1e-3);
}

TEST_F(TweenFixture, RotateByTurnsAboutTheWorldAxesOfATiltedObject) {
    tr().setEuler({90, 0, 0});
    Quat start = tr().rotation();
    tween::rotateBy(box, {0, 0, 90}, 1.0);
    after(60);
    // The added turn stands on the left of the product, so it applies after the start rotation and
    // about the world's z axis. On the right it would turn about the object's own tilted axis.
    Quat expected = Quat::axisAngle({0, 0, 1}, 90) * start;
    // Comparing where the three axes end up avoids a false failure: a quaternion and its negative
    // are the same rotation but differ in each component.
    for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        Vec3 got = tr().rotation().rotate(v), want = expected.rotate(v);
        EXPECT_NEAR(length(got - want), 0, 1e-4);
    }
}

// ---------------------------------------------------------------- priority and lifetime

TEST_F(TweenFixture, LaterTweenWinsWhileBothRun) {
    tween::moveX(box, 10, 2.0, {.ease = Ease::Linear});
    // It starts in frame 60 at 5, where the earlier tween stands by then. In frame 90 the earlier
    // one would put x at 7.5, but the later one is written after it and leaves 2.5.
    tween::moveX(box, 0, 1.0, {.delay = 1, .ease = Ease::Linear});
    after(60);
    EXPECT_NEAR(x(), 5, 1e-4); // the later one begins from where the earlier one put it
    after(90);
    EXPECT_NEAR(x(), 2.5, 1e-4);
    after(120);
    EXPECT_NEAR(x(), 0, 1e-4);
}

// Moves started together are written together; whatever stands among them (a parent that is
// itself moving, a turned parent, a collider, children, no parent, another timing, an object that
// goes) must leave every one on its own straight line, there and back.
TEST_F(TweenFixture, MovesStartedTogetherEachKeepTheirLine) {
    Object& still = *engine.create("Still");
    still.transform().setPosition({100, 0, 0});
    Object& turned = *engine.create("Turned");
    turned.transform().setLocalEuler({0, 0, 90});
    turned.transform().setPosition({0, 50, 0});
    Object& mover = *engine.create("Mover");
    Object& late = *engine.create("Late");
    struct Line {
        Object* object;
        Vec3 from, to;
        double seconds;
        Vec3 at(int64_t frame) const {
            // The time is folded into a cycle of two plays, and above 1 it runs backwards. With 1
            // s per play, frame 90 gives u = 1.5 and therefore half of the way.
            double u = std::fmod(double(frame) / 60.0 / seconds, 2.0);
            return from + (to - from) * float(u <= 1 ? u : 2 - u);
        }
    };
    std::vector<Line> lines;
    auto add = [&](Object& o, Vec3 from, Vec3 to, double seconds = 1) {
        // The start is set in world space after the parent has been placed, so the line is the
        // same whichever parent the object has.
        o.transform().setPosition(from);
        tween::move(o, to, seconds, {.ease = Ease::Linear, .loops = -1, .loop = tween::Loop::Yoyo});
        lines.push_back({&o, from, to, seconds});
    };
    add(mover, {0, 0, 0}, {0, -40, 0}); // before its children, so they land where they are sent
    Object* parents[] = {&still, &turned, &mover, nullptr, &late};
    size_t early = 0; // the child of Late whose tween is made before Late's: Late moves it on
    for (int i = 0; i < 50; ++i) {
        // Parents change in blocks of five pieces: 0 to 4 under Still, 5 to 9 under Turned, 10 to
        // 14 under Mover, 15 to 19 without a parent, 20 to 24 under Late, and then again from the
        // top.
        Object& o = *engine.create("Piece" + std::to_string(i), parents[(i / 5) % 5]);
        if (i % 3 == 0) o.add<Collider>();
        if (i % 7 == 0) engine.create("Crumb", &o);
        Vec3 from{float(i), 2.0f * float(i), 1};
        // Piece 11 takes 2 s per play, so a different timing stands in the middle of moves that
        // otherwise share theirs.
        add(o, from, from + Vec3{10, 20, -1}, i == 11 ? 2.0 : 1.0);
        if (i == 20) {
            // Piece 20 is the first child of Late and has just been added, so it is the last line.
            // Late's own line follows directly, which is why early + 1 finds it below.
            early = lines.size() - 1;
            add(late, {0, 0, 0}, {-30, 0, 0});
        }
    }
    Line lateLine = lines[early + 1];
    ObjectRef goes = lines[13].object;
    after(10);
    engine.destroy(goes);
    for (int64_t frame : {30, 60, 90}) {
        after(uint64_t(frame));
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            // The line still holds a raw pointer to the destroyed object, so it must not be
            // followed.
            if (i == 13) continue;
            Vec3 expected = l.at(frame);
            // This child is placed while Late still stands where the previous frame left it, and
            // Late's move then carries it along by one frame's step. In frame 60 Late goes from
            // -29.5 to -30, so the child ends 0.5 to the left of its line.
            if (i == early) expected += lateLine.at(frame) - lateLine.at(frame - 1);
            Vec3 p = l.object->transform().position();
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], expected[k], 1e-4)
                    << l.object->name() << " axis " << k << " at frame " << frame;
        }
    }
    EXPECT_FALSE(goes);
}

TEST_F(TweenFixture, DestroyedTargetEndsSilently) {
    ObjectRef other = engine.create("Other");
    tween::Id id = tween::moveX(box, 8, 1.0, {.onStart = note("start"), .onComplete = note("done")});
    // This tween is still in its delay when the object goes, so both a running and a waiting tween
    // are covered. Its start callback must not run either.
    tween::Id delayed = tween::moveX(box, 8, 1.0, {.delay = 2, .onStart = note("late")});
    tween::moveX(other, 8, 1.0, {.onComplete = note("other")});
    after(10);
    engine.destroy(box);
    after(90);
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "other@60"}));
    EXPECT_FALSE(tween::running(id));
    EXPECT_FALSE(tween::running(delayed));
}

// A scene source of one scene that makes one object.
struct OneObjectScene : SceneSource {
    std::unique_ptr<PreparedScene> prepare(int) override { return std::make_unique<PreparedScene>(); }
    void build(Engine& e, int, PreparedScene&) override { e.create("Thing"); }
};

// A callback that loads a scene lets the old scene's objects go in the middle of the step: the
// later tweens on them end silently.
TEST_F(TweenFixture, ASceneLoadedByACallbackEndsTheOldScenesLaterTweens) {
    engine.setSceneSource(std::make_unique<OneObjectScene>());
    engine.loadSceneNow(0);
    ObjectRef thing = engine.find("Thing");
    // The fixture's box was created before the scene was loaded, and a load lets earlier objects
    // go, so the test needs a new one.
    box = engine.create("Box");
    // This tween must be made first. Tweens step in creation order, so in frame 30 its callback
    // replaces the scene before the two tweens on thing have had their turn in that same step.
    tween::moveX(box, 1, 0.5, {.onComplete = [this] { engine.loadSceneNow(0); }});
    tween::Id later = tween::moveX(thing, 5, 1.0, {.onComplete = note("old")});
    tween::Id steady = tween::move(thing, {5, 5, 0}, 1.0, {.onComplete = note("old")});
    after(60);
    EXPECT_FALSE(thing);
    EXPECT_FALSE(tween::running(later));
    EXPECT_FALSE(tween::running(steady));
    EXPECT_TRUE(events.empty());
    // The new scene has an object of the same name. It must stay at the origin, which shows that
    // the old tweens hold on to their object and do not find a target by name.
    EXPECT_EQ(engine.find("Thing")->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(TweenFixture, SceneUnloadEndsItsTweensSilently) {
    engine.setSceneSource(std::make_unique<OneObjectScene>());
    engine.loadSceneNow(0);
    tween::Id id = tween::scale(engine.find("Thing"), {2, 2, 2}, 1.0, {.onComplete = note("done")});
    after(10);
    engine.loadScene(0);
    // Frame 90 lies well past frame 60, where the tween would have ended, so a late completion
    // callback would show up in events.
    after(90);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(tween::running(id));
    EXPECT_EQ(engine.find("Thing")->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenFixture, FailingCallbackIsLoggedAndTheStepGoesOn) {
    // The error is raised inside the callback in frame 30. The second tween was made later and
    // ends in the same frame, so it completes only if the step survives the error.
    tween::moveX(box, 1, 0.5, {.onComplete = [this] { engine.find("Nobody")->setActive(false); }});
    tween::moveY(box, 1, 0.5, {.onComplete = note("second")});
    after(30);
    EXPECT_TRUE(engine.log().contains("error: no active object named \"Nobody\""));
    EXPECT_EQ(events, (std::vector<std::string>{"second@30"}));
}

TEST_F(TweenFixture, EmptyTargetThrowsMissingObject) {
    // A missing target throws, unlike the bad settings in the next test, which log one line and
    // return 0.
    EXPECT_THROW(tween::move(engine.find("Nobody"), {1, 1, 1}, 1.0), MissingObject);
    EXPECT_THROW(named::rotateBy(ObjectRef{}, {{"z", 1}}), MissingObject);
}

TEST_F(TweenFixture, BadSettingsAreLoggedAndStartNothing) {
    struct Bad {
        std::function<tween::Id(ObjectRef)> call;
        std::string error;
    };
    const Bad table[] = {
        {[](ObjectRef o) { return tween::moveX(o, 1, -1.0); },
         "error: moveX on \"Box\": duration -1 is not a time of 0 s or more"},
        {[](ObjectRef o) {
             // Comparisons with NaN are false, so a plain test for "below 0" would let this delay
             // through.
             return tween::scale(o, {2, 2, 2}, 1.0, {.delay = NAN});
         },
         "error: scale on \"Box\": delay nan is not a time of 0 s or more"},
        {[](ObjectRef o) {
             return tween::jump(o, {1, 0, 0}, 1, 0, 1.0);
         },
         "error: jump on \"Box\": jump count 0 is below 1"},
        {[](ObjectRef o) {
             return tween::punchScale(o, {1, 1, 1}, 1.0, 0);
         },
         "error: punchScale on \"Box\": vibrato 0 is below 1"},
        {[](ObjectRef o) {
             return tween::punchScale(o, {1, 1, 1}, 1.0, 1, 2);
         },
         "error: punchScale on \"Box\": elasticity 2 is outside 0 to 1"},
    };
    for (const auto& b : table) {
        // Cleared for each row, because the log is compared as a whole: exactly one line, with
        // nothing left over from the row before.
        engine.log().clear();
        // The id 0 stands for no tween.
        EXPECT_EQ(b.call(box), 0u);
        EXPECT_EQ(engine.log().lines(), (std::vector<std::string>{b.error}));
    }
    // Two seconds are enough for a move or scale of 1 s that was started by mistake to reach its
    // target and be seen here.
    after(120);
    EXPECT_EQ(tr().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(tr().localScale(), (Vec3{1, 1, 1}));
}

// ---------------------------------------------------------------- jump and punch

TEST_F(TweenFixture, JumpArcsOnTopOfTheStraightMove) {
    // Two jumps share 1 s, so each arc takes 30 frames and peaks after 15. In frame 15 the
    // straight part has covered a quarter of the 4 units, so x is 1 while y is at the full height
    // of 1.
    tween::jump(box, {4, 0, 0}, 1, 2, 1.0, {.ease = Ease::Linear});
    after(15);
    EXPECT_NEAR(x(), 1, 1e-4);
    EXPECT_NEAR(tr().position().y, 1, 1e-4); // top of the first arc
    after(30);
    EXPECT_NEAR(tr().position().y, 0, 1e-4); // between the arcs
    after(45);
    EXPECT_NEAR(tr().position().y, 1, 1e-4);

    ObjectRef cake = engine.create("Cake");
    cake->transform().setPosition({-3, 2, 0});
    // The box has used up frames 0 to 45, so the cake's times are counted from here: 60 frames of
    // delay and 60 of jump.
    uint64_t t0 = engine.frame();
    tween::jump(cake, {0.12f, 0, 0}, 1, 1, 1.0, {.delay = 1, .onComplete = note("landed")});
    after(t0 + 120);
    // The comparison is exact although the jump starts 2 units higher than it lands: the last
    // frame has to give the target itself, without a remainder of the arc.
    EXPECT_EQ(cake->transform().position(), (Vec3{0.12f, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"landed@" + std::to_string(t0 + 120)}));
}

TEST_F(TweenFixture, PunchSwingsOutAndReturnsToTheStartScale) {
    tr().setLocalScale({1, 2, 1});
    tween::punchScale(box, {0.1f, 0.1f, 0.1f}, 0.1, 1, 0.1f, {.onComplete = note("done")});
    float highest = 0, lowest = 10;
    // The extremes lie between start and end, so the frames are run one by one and sampled instead
    // of using after(). The punch of 0.1 s ends in frame 6.
    while (engine.frame() <= 6) {
        engine.tick(Input{});
        highest = std::max(highest, tr().localScale().x);
        lowest = std::min(lowest, tr().localScale().x);
    }
    EXPECT_GT(highest, 1.08f);    // out in the punch's direction first
    // With an elasticity of 0.1 the swing back may reach a tenth of the punch: 0.1 * 0.1 = 0.01
    // below the start.
    EXPECT_GT(lowest, 1 - 0.01f); // the swing back is scaled down by the elasticity
    EXPECT_EQ(tr().localScale(), (Vec3{1, 2, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"done@6"}));
}

// ---------------------------------------------------------------- named arguments

TEST_F(TweenFixture, NamedRotateByCountsWholeTurns) {
    // The number is in turns, not degrees: 1 gives 90 degrees after a quarter of the time and 360
    // at the end.
    tween::Id id = named::rotateBy(box, {{"z", 1}, {"time", 1.0}, {"easetype", "linear"}});
    EXPECT_NE(id, 0u);
    after(15);
    EXPECT_NEAR(tr().euler().z, 90, 1e-3);
    after(60);
    EXPECT_NEAR(tr().euler().z, 360, 1e-3);

    // A spinning horn: -360 turns in 1 s with in-bounce easing ends exactly on the start angle.
    ObjectRef horn = engine.create("Horn");
    horn->transform().setEuler({0, 0, 15});
    named::rotateBy(horn, {{"z", -360}, {"time", 1.0}, {"easetype", "easeInBounce"}});
    after(engine.frame() + 60);
    // The raw angle ends at 15 - 360 * 360 = -129585, and the remainder keeps the sign, so it is
    // -345. Floats of that size are about 0.008 apart, hence the wider tolerance.
    EXPECT_NEAR(std::fmod(horn->transform().euler().z, 360.0f), 15 - 360, 1e-2);
    EXPECT_FALSE(engine.log().errorCount());
}

TEST_F(TweenFixture, NamedPingpongRotateToSwingsForever) {
    tr().rotateLocal({0, 0, -10});
    named::rotateTo(box, {{"z", 10.0f}, {"time", 0.5f}, {"looptype", "pingpong"}, {"easetype", "linear"}});
    after(30);
    EXPECT_NEAR(tr().euler().z, 10, 1e-3);
    after(45);
    EXPECT_NEAR(tr().euler().z, 0, 1e-3);
    after(60);
    EXPECT_NEAR(tr().euler().z, -10, 1e-3);
    // Frame 6030 is the end of play 201 of 30 frames each. Odd plays end at 10, so the swing
    // neither stops nor drifts without a loop count.
    after(60 * 100 + 30);
    EXPECT_NEAR(tr().euler().z, 10, 1e-3);

    // From 30 degrees towards 0 it swings between 30 and 0.
    ObjectRef tilted = engine.create("Tilted");
    tilted->transform().setEuler({0, 0, 30});
    named::rotateTo(tilted, {{"z", 0.0f}, {"time", 0.5f}, {"looptype", "pingpong"}, {"easetype", "linear"}});
    // No frame runs between the call and this line, so t0 is the first frame of the tween.
    uint64_t t0 = engine.frame();
    after(t0 + 30);
    EXPECT_NEAR(tilted->transform().euler().z, 0, 1e-3);
    after(t0 + 60);
    EXPECT_NEAR(tilted->transform().euler().z, 30, 1e-3);
}

TEST_F(TweenFixture, NamedArgumentErrorsNameTheProblemAndStartNothing) {
    struct Bad {
        // The list has to keep repeated keys, or the row that gives "z" twice could not be told
        // from a correct call.
        named::Args args;
        std::string error;
    };
    const Bad table[] = {
        {{{"z", 1}, {"speed", 2}}, "error: named rotateBy on \"Box\": unknown argument \"speed\""},
        {{{"z", 1}, {"easetype", "easeOutWobble"}},
         "error: named rotateBy on \"Box\": unknown easetype \"easeOutWobble\""},
        {{{"z", 1}, {"looptype", "bounce"}}, "error: named rotateBy on \"Box\": unknown looptype \"bounce\""},
        {{{"z", "ten"}}, "error: named rotateBy on \"Box\": argument \"z\" must be a number"},
        {{{"z", 1}, {"time", "1"}}, "error: named rotateBy on \"Box\": argument \"time\" must be a number"},
        {{{"z", 1}, {"easetype", 3}},
         "error: named rotateBy on \"Box\": argument \"easetype\" must be a text"},
        {{{"z", 1}, {"time", -1}},
         "error: named rotateBy on \"Box\": argument \"time\" must not be negative"},
        {{{"z", 1}, {"z", 2}}, "error: named rotateBy on \"Box\": argument \"z\" given twice"},
    };
    for (const auto& b : table) {
        engine.log().clear();
        EXPECT_EQ(named::rotateBy(box, b.args), 0u);
        EXPECT_EQ(engine.log().lines(), (std::vector<std::string>{b.error}));
    }
    engine.log().clear();
    // The same check through rotateTo must put that function's name into the message, not
    // rotateBy.
    EXPECT_EQ(named::rotateTo(box, {{"looptype", 1}}), 0u);
    EXPECT_TRUE(
        engine.log().contains("error: named rotateTo on \"Box\": argument \"looptype\" must be a text"));
    after(120);
    EXPECT_EQ(tr().euler(), (Vec3{0, 0, 0}));
}

} // namespace
