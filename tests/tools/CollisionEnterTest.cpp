// Pour detection on a small mould scene: moulds filled in any order, completion once per copy,
// batter tweens and animations, rays that hit other tags or nothing, the hint going at the first
// pour, and the trigger count "Collide" that runs for the whole program.
#include "tools/CollisionEnter.h"
#include "core/GameManager.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/motion/KeyframeAnimator.h"
#include "support/GameFixture.h"
#include "tools/FollowMouse.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// Returns the JSON of one mould: a trigger box at height -1 with its own CollisionEnter, and two
// children that start at scale 0, so a test sees a fill as a child growing. The second child's
// animator starts disabled, which lets a test see when the pour enables it. The names go into the
// text unescaped, so they must hold no quotes or backslashes.
std::string mould(const char* name, const char* tag, float x, const char* liq, const char* liqnew) {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) + R"(, -1, 0], "components": [
        {"type": "BoxCollider", "size": [1.8, 1.6, 2], "isTrigger": true}, {"type": "CollisionEnter"}],
      "children": [
        {"name": ")" +
           liq + R"(", "scale": 0},
        {"name": ")" +
           liqnew + R"(", "scale": 0, "components": [
          {"type": "KeyframeAnimator", "enabled": false, "clip": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 10]]}}]}]})";
}

// The moulds stand 2.2 apart and their boxes are 1.8 wide, so a gap of 0.4 keeps a ray from
// meeting two at once. Pipe's box is centred 4 in front of its object: at z = -4 it lies at z = 0,
// on the moulds. FollowMouse is disabled so that the bag stays where a test puts it. M and TP emit
// one particle per play with a lifetime of 100 and no speed, which turns their particle counts
// into play counts.
std::string mouldScene() {
    return R"({"objects": [)" + mould("GameA", "Tag1", -3.3f, "Liq", "Liqnew") + "," +
           mould("GameB", "Tag2", -1.1f, "Liq1", "Liqnew1") + "," +
           mould("GameC", "Tag3", 1.1f, "Liq2", "Liqnew2") + "," +
           mould("GameD", "Tag4", 3.3f, "Liq3", "Liqnew3") + R"(,
      {"name": "Lid", "tag": "Other", "position": [0, 3, -2], "components": [{"type": "BoxCollider", "size": [2, 1, 1]}]},
      {"name": "Far", "tag": "Tag1", "position": [-6, 3, 120], "components": [{"type": "BoxCollider", "size": [2, 1, 1]}]},
      {"name": "Pipe", "layer": 2, "position": [6, 3, -4], "components": [
        {"type": "FollowMouse", "enabled": false},
        {"type": "BoxCollider", "center": [0, 0, 4], "size": [0.4, 0.4, 1]}]},
      {"name": "M", "components": [{"type": "ParticleEffect", "count": 1, "lifetime": 100, "speed": 0}]},
      {"name": "hand"},
      {"name": "TP", "components": [{"type": "ParticleEffect", "count": 1, "lifetime": 100, "speed": 0},
                                    {"type": "SoundSource", "clip": "sparkle"}]},
      {"name": "Button", "scale": 0}
    ]})";
}

// These three arrays run in parallel: index i gives a mould, its first child and its second child,
// in the order mouldScene builds them.
const std::array<const char*, 4> kMoulds = {"GameA", "GameB", "GameC", "GameD"};
const std::array<const char*, 4> kFirst = {"Liq", "Liq1", "Liq2", "Liq3"};
const std::array<const char*, 4> kSecond = {"Liqnew", "Liqnew1", "Liqnew2", "Liqnew3"};

class Pouring : public GameFixture {
  protected:
    Pouring() {
        standIn(2, mouldScene());
        load(2);
        frames(1);
    }
    Vec3 at(const char* name) { return find(name)->transform().position(); }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    // Serves as a play counter, because a play adds one particle that outlives the tests.
    size_t particles(const char* name) {
        return find(name)->get<platform::ParticleEffect>().particles().size();
    }
    // Asks whether the component exists, not whether it is enabled. It is disabled from the start
    // here, so only its removal at completion turns this false.
    bool following() { return find("Pipe")->tryGet<game::FollowMouse>() != nullptr; }
    // Holds the pointer over a mould for a few physics steps, then lets go.
    void pourInto(int mould) {
        // The press and both drags run frames with the pointer down on the same spot, so at least
        // one physics step sees it held there.
        press(at(kMoulds[size_t(mould)]));
        drag(at(kMoulds[size_t(mould)]));
        drag(at(kMoulds[size_t(mould)]));
        release();
    }
};

class PourOrder : public Pouring, public ::testing::WithParamInterface<std::array<int, 4>> {};

TEST_P(PourOrder, TheLastOfTheFourMouldsCompletesTheTaskAtTheNextFrame) {
    auto order = GetParam();
    for (int i = 0; i < 3; ++i)
        pourInto(order[size_t(i)]);
    // Five seconds is longer than the whole sequence checked below (3 s of waiting and about 1 s
    // of movement), so a wrong completion after three moulds would show by now.
    run(5);
    EXPECT_TRUE(following()) << "three moulds never complete";
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_EQ(particles("TP"), 0u);

    press(at(kMoulds[size_t(order[3])]));
    EXPECT_FALSE(following()) << "the bag's follow is removed at the end of the completing frame";
    EXPECT_EQ(particles("TP"), 4u) << "each of the four copies completes";
    release();
    // Taken just after the completing press. The checks at 2.9 s and 4.05 s bracket the sequence:
    // nothing has moved shortly before the 3 s wait ends, and about a second later the bag has
    // gone from x = 6 to 8 and the button is full size.
    double done = engine.time();
    runUntil(done + 2.9);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_EQ(at("Pipe").x, 6) << "the bag waits 3 s before it leaves";
    runUntil(done + 4.05);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(at("Pipe").x, 8);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// The last entries are 3, 0, 2 and 1, so each mould is the completing one once.
INSTANTIATE_TEST_SUITE_P(Orders, PourOrder,
                         ::testing::Values(std::array<int, 4>{0, 1, 2, 3}, std::array<int, 4>{3, 2, 1, 0},
                                           std::array<int, 4>{1, 3, 0, 2}, std::array<int, 4>{2, 0, 3, 1}));

TEST_F(Pouring, CompletionRunsOncePerCopyHoweverLongThePointerStaysDown) {
    for (int i = 0; i < 3; ++i)
        pourInto(i);
    press(at("GameD"));
    // Keeps the pointer on the completing mould, so a completion that ran again on later steps
    // would push TP's count past 4.
    for (int i = 0; i < 180; ++i)
        drag(at("GameD"));
    EXPECT_EQ(particles("TP"), 4u);
    EXPECT_EQ(engine.log().errorCount(), 0) << "the later copies find the bag's follow still leaving";
    // With four particles a step, more than 400 means over 100 pouring steps. The bound is loose
    // on purpose: it shows that pouring continues without fixing the exact number of steps.
    EXPECT_GT(particles("M"), 4u * 100) << "pouring itself goes on after completion";
}

TEST_F(Pouring, OneStepFillsAMouldAndItsAnimationStartsFourSecondsAfterTheFirstStep) {
    press(at("GameB"));
    double first = engine.time();
    EXPECT_FALSE(find("hand")) << "the first pour destroys the hint";
    // Letting go straight away shows that the rest runs on timers and needs no further pouring.
    release();
    runUntil(first + 3.9);
    EXPECT_FALSE(find("Liqnew1")->get<platform::KeyframeAnimator>().enabled());
    runUntil(first + 4.05);
    // The two children end at different sizes, 0.6 for the first and 1 for the second, so swapping
    // them would fail here.
    EXPECT_EQ(scale("Liq1"), Vec3(0.6f, 0.6f, 0.6f));
    EXPECT_EQ(scale("Liqnew1"), Vec3(1, 1, 1));
    EXPECT_TRUE(find("Liqnew1")->get<platform::KeyframeAnimator>().enabled());
    // GameB alone was filled, so the animators of the other three moulds must still be off.
    for (const char* other : {"Liqnew", "Liqnew2", "Liqnew3"})
        EXPECT_FALSE(find(other)->get<platform::KeyframeAnimator>().enabled()) << other;
}

TEST_F(Pouring, EveryHeldStepOverAMouldPoursAgainAlsoWithTheHintGone) {
    pourInto(0);
    size_t after = particles("M");
    // Each of the four CollisionEnter copies plays M in a pouring step, so the total is a multiple
    // of 4 whatever the number of steps.
    EXPECT_EQ(after % 4, 0u) << "every copy plays the effect";
    pourInto(0);
    EXPECT_GT(particles("M"), after);
    EXPECT_EQ(engine.log().errorCount(), 0) << "destroying the missing hint does nothing";
}

TEST_F(Pouring, RaysThatHitAnotherTagOrNothingWithinReachPourNothing) {
    // Three different misses: Lid has a collider but the wrong tag, Far has the right tag but lies
    // at depth 120, and the last point is empty, since Lid's box ends at y = 3.5.
    for (Vec3 p : {at("Lid"), at("Far"), Vec3{0, 4.5f, 0}}) {
        press(p);
        run(0.5);
        release();
    }
    EXPECT_EQ(particles("M"), 0u);
    EXPECT_TRUE(find("hand"));
    for (const char* liq : kFirst)
        EXPECT_EQ(scale(liq), Vec3(0, 0, 0)) << liq;
    for (const char* liq : kSecond)
        EXPECT_EQ(scale(liq), Vec3(0, 0, 0)) << liq;
}

TEST_F(Pouring, ThePointerMustBeHeld) {
    // The pointer rests on two moulds for 30 frames each with no "down" in the script, so hovering
    // alone is tested.
    play("move @GameA\nframes 30\nmove @GameD\nframes 30\n");
    EXPECT_EQ(particles("M"), 0u);
    EXPECT_TRUE(find("hand"));
}

TEST_F(Pouring, EveryTriggerEntryIsCountedForTheWholeRun) {
    // Starting from 7 shows that the count comes from the shared game state. The line carries the
    // number before the increase: three entries write 7, 8 and 9 and leave 10.
    game::GameManager::Instance().Pipe1 = 7;
    auto putBag = [&](Vec3 p) {
        // The given z is ignored. Depth -4 puts the bag's offset box on the moulds at z = 0.
        find("Pipe")->transform().setPosition({p.x, p.y, -4});
        frames(3);
    };
    putBag(at("GameA"));
    // This spot is clear of the moulds. Leaving is needed so that the next visit to GameA is a new
    // entry; the exit itself writes nothing.
    putBag({6, 3, 0});
    putBag(at("GameA"));
    putBag(at("GameB"));
    EXPECT_EQ(log(), (std::vector<std::string>{"Collide7", "Collide8", "Collide9"}));

    // A new load of the scene does not start the count over.
    load(2);
    frames(1);
    // The fourth entry writes 10 and leaves 11, because the game state outlives the scene.
    putBag(at("GameC"));
    EXPECT_TRUE(logged("Collide10"));
    EXPECT_EQ(game::GameManager::Instance().Pipe1, 11);
}

} // namespace
