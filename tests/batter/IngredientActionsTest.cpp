// What each ingredient does once it has been dropped, in the real kitchen driven by pointer input:
// the pouring motion, the action with its flag, effect and bowl content, the container's exit, and
// the gates that bring in the second shelf, the eggs and the spoon whatever the order of pouring.
#include "batter/BatterFixture.h"

#include "core/GameManager.h"

#include "platform/media/Particles.h"
#include "platform/motion/KeyframeAnimator.h"

#include <algorithm>
#include <array>

namespace {

using battertest::KitchenFixture;
using battertest::wrapped;
using game::GameManager;
using platform::Vec3;

// Drop point used for every container poured here; the eggs are dropped at the origin instead.
constexpr Vec3 kBowl{0, -1, 0};

void expectNear(Vec3 actual, Vec3 expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Returns a reference into the shared GameManager, so a caller reads the live flag at each check.
// "Chene" is not listed: it reaches the last line, and so does any unknown or misspelt name, which
// would quietly read F.
bool& flagOf(const std::string& name) {
    GameManager& g = GameManager::Instance();
    if (name == "Milk") return g.A;
    if (name == "Baking") return g.B;
    if (name == "Floor") return g.C;
    if (name == "ButterP") return g.D;
    if (name == "Salt") return g.E;
    return g.F;
}

// Seconds from the drop to the start of the container's exit.
double exitStart(const std::string& name) {
    // These times include the tilt, which takes 0.5 s for Salt and 1 s for the others. Baking,
    // Floor and Chene share the final 5. The gate tests add their own delays to these values, so a
    // wrong entry here shifts their checks too.
    if (name == "Milk") return 4;
    if (name == "Salt") return 4.5;
    if (name == "ButterP") return 3;
    return 5;
}

class Actions : public KitchenFixture {
  protected:
    // The butter has no pouring effect: its pieces bounce in instead.
    bool effectPlaying(const char* name) {
        // A null name gives false before any lookup, which lets the Pour test compare the result
        // with `c.effect != nullptr` in the butter's row as well.
        return name && find(name)->get<platform::ParticleEffect>().isPlaying();
    }
};

// One container's expected motion: `first` and `angles` hold when the tilt of `duration` seconds
// ends, `second` is where it stands one second later if it moves on, and `exitX` is reached
// `exitSeconds` after the exit begins. The sign of `exitX` tells the side it leaves by.
struct PourCase {
    const char* name;
    Vec3 first;
    double duration;
    Vec3 angles;
    std::optional<Vec3> second;
    const char* effect;
    float exitX;
    double exitSeconds;
};

class Pour : public Actions, public ::testing::WithParamInterface<PourCase> {};

TEST_P(Pour, TiltsIntoPlaceRunsItsActionAndLeaves) {
    const PourCase& c = GetParam();
    shelfIn();
    // All times below count from the value pour returns, the moment of the drop. For Milk the flag
    // is due at t + 1, the second position at t + 2, the exit at t + 4, and x = 8 at t + 5.
    double t = pour(c.name, kBowl);
    EXPECT_EQ(find(c.name)->transform().parent(), find("Holder").get());
    EXPECT_EQ(find(c.name)->tryGet<platform::KeyframeAnimator>(), nullptr);
    // Checking one frame before and then exactly on the due time pins the action to a single
    // frame; a tilt that ended early or late would fail one of the two.
    runUntil(t + c.duration - kFrame);
    EXPECT_FALSE(flagOf(c.name)) << "not before the tilt ends";
    EXPECT_FALSE(effectPlaying(c.effect));
    runUntil(t + c.duration);
    EXPECT_TRUE(flagOf(c.name));
    EXPECT_EQ(effectPlaying(c.effect), c.effect != nullptr);
    expectNear(position(c.name), c.first, "pouring position");
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(wrapped(angles(c.name)[axis]), wrapped(c.angles[axis]), 1e-3f);
    // Salt and ButterP have no second position, so they skip this step.
    if (c.second) {
        runUntil(t + c.duration + 1);
        expectNear(position(c.name), *c.second, "carried on");
    }
    double exit = t + exitStart(c.name);
    runUntil(exit - kFrame);
    // The count is taken one frame before the exit, so feedback played earlier in the pour does
    // not matter and the difference must be exactly one.
    long feedback = playedBy("P");
    EXPECT_NE(position(c.name).x, c.exitX);
    runUntil(exit);
    EXPECT_EQ(playedBy("P"), feedback + 1) << "the bowl's feedback as the exit begins";
    runUntil(exit + c.exitSeconds);
    EXPECT_FLOAT_EQ(position(c.name).x, c.exitX);
    EXPECT_EQ(errors(), 0);
}

// The container's name becomes the test's name, so each row needs a different name made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Kitchen, Pour,
    ::testing::Values(
        PourCase{"Milk", {1.1f, 0.15f, 0}, 1, {0, 0, 60}, Vec3{1.51f, 0.61f, 0}, "M", 8, 1},
        PourCase{"Baking", {0.8f, 0.15f, 0}, 1, {0, 0, 70}, Vec3{1.12f, 0.61f, 0}, "FP", 8, 1},
        PourCase{"Floor", {-1.28f, 0.15f, 0}, 1, {0, 180, 70}, Vec3{-1.129f, 0.56f, 0}, "PF", -8, 1},
        PourCase{"Chene", {1.1f, 0.15f, 0}, 1, {0, 0, 60}, Vec3{1.51f, 0.61f, 0}, "sugarP", 8, 1},
        PourCase{"Salt", {-0.49f, 1.19f, 0}, 0.5, {0, 0, 180}, std::nullopt, "NamF", 8, 0.5},
        PourCase{"ButterP", {-1.28f, 0.5f, 0}, 1, {0, 0, -70}, std::nullopt, nullptr, -8, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, TheMilkFollowsItsWorkedTimeline) {
    // The second shelf is not brought in first, because the last check needs it still at its
    // waiting place.
    double t = pour("Milk", kBowl);
    runUntil(t + 1.5);
    EXPECT_EQ(scale("milk"), Vec3(0, 0, 0));
    runUntil(t + 2.5);
    EXPECT_GT(scale("milk").x, 0.3f) << "growing";
    runUntil(t + 3.5);
    expectNear(scale("milk"), {0.95f, 1, 1}, "milk in the bowl");
    // The exit begins at t + 4 and the punch lasts 0.1 s, so one frame in the scale must differ
    // from 1 and at t + 4.1 it must be back exactly.
    runUntil(t + 4 + kFrame);
    EXPECT_NE(scale("Bowl"), Vec3(1, 1, 1)) << "punched";
    runUntil(t + 4.1);
    EXPECT_EQ(scale("Bowl"), Vec3(1, 1, 1)) << "the punch ends at the bowl's own scale";
    runUntil(t + 4.5);
    EXPECT_GT(position("Milk").x, 1.51f) << "sliding off";
    EXPECT_FLOAT_EQ(position("A").x, -5.47f) << "one of three: the shelf waits";
}

// The picture changes on the same frame as the flag, at the end of the 1 s tilt. The powder starts
// from nothing half a second later and needs 2 s to reach full size.
TEST_F(Actions, FlourTurnsEmptyAndItsPowderGrows) {
    double t = pour("Floor", kBowl);
    runUntil(t + 1 - kFrame);
    EXPECT_EQ(frame("Floor"), "Flour-1");
    runUntil(t + 1);
    EXPECT_EQ(frame("Floor"), "Flour-2");
    EXPECT_EQ(playedBy("PF"), 1);
    runUntil(t + 1.5);
    EXPECT_EQ(scale("Powder"), Vec3(0, 0, 0));
    runUntil(t + 3.5);
    expectNear(scale("Powder"), {1, 1, 1}, "powder in the bowl");
}

TEST_F(Actions, SugarPoursFromItsJarIntoTheBowl) {
    shelfIn();
    double t = pour("Chene", kBowl);
    // The jar's sugar and the bowl's sugar change over the same two seconds, t + 1.5 to t + 3.5:
    // one shrinks from 1 to 0 while the other grows from 0 to 1.
    runUntil(t + 1.5);
    EXPECT_EQ(scale("Sugar"), Vec3(1, 1, 1));
    EXPECT_EQ(scale("Ch"), Vec3(0, 0, 0));
    runUntil(t + 3.5);
    expectNear(scale("Sugar"), {0, 0, 0}, "the jar is empty");
    expectNear(scale("Ch"), {1, 1, 1}, "sugar in the bowl");
    EXPECT_TRUE(GameManager::Instance().F);
}

TEST_F(Actions, SaltShakesThreeTimesUpsideDown) {
    shelfIn();
    // Adding the 0.5 s tilt makes t the start of the shaking. The checks find the jar low at y = 1
    // after 0.5 s, back at 1.19 after 1.5 s and low again after 2.5 s, which is 3 s after the drop
    // and still before the exit at 4.5 s.
    double t = pour("Salt", kBowl) + 0.5; // Namak
    runUntil(t + 0.5);
    expectNear(position("Salt"), {-0.49f, 1, 0}, "first shake");
    runUntil(t + 1.25);
    EXPECT_GT(position("Salt").y, 1.19f) << "in the air";
    runUntil(t + 1.5);
    expectNear(position("Salt"), {-0.49f, 1.19f, 0}, "second shake");
    runUntil(t + 2.5);
    expectNear(position("Salt"), {-0.49f, 1, 0}, "third shake");
    EXPECT_FLOAT_EQ(wrapped(angles("Salt").z), 180);
}

TEST_F(Actions, ButterDropsItsBlockAndThePiecesBounceInWithTheirSound) {
    shelfIn();
    // Adding the 1 s tilt makes t the frame on which the block leaves its container and is
    // parented to the holder.
    double t = pour("ButterP", kBowl) + 1; // butteer
    runUntil(t);
    EXPECT_EQ(find("Butter")->transform().parent(), find("Holder").get());
    EXPECT_FALSE(sound("Dip").isPlaying());
    // The block is gone at the end of the frame 1 s (60 frames) after the one that dropped it, just
    // as it reaches the bowl.
    runUntil(t + 1 - 2 * kFrame);
    // The wide tolerance is needed because the block is still two frames from the end of its fall.
    expectNear(position("Butter"), {-0.321f, -0.89f, 0}, "in the bowl", 0.05f);
    EXPECT_FALSE(sound("Dip").isPlaying()) << "not when it lands";
    EXPECT_EQ(scale("Btr1"), Vec3(0, 0, 0));
    runUntil(t + 1 - kFrame);
    EXPECT_TRUE(find("Butter")) << "not a frame early";
    runUntil(t + 1);
    EXPECT_FALSE(find("Butter")) << "the block is gone";
    EXPECT_TRUE(sound("Dip").isPlaying()) << "as the pieces start to bounce in";
    runUntil(t + 2);
    for (const char* piece : {"Btr1", "Btr2", "Btr3"})
        expectNear(scale(piece), {1, 1, 1}, piece);
    EXPECT_TRUE(GameManager::Instance().D);
}

TEST_F(Actions, OneEggFeedsTheBowlButOnlyBothBringTheSpoon) {
    eggsIn();
    // The egg's tilt takes 0.5 s, so t is the frame on which it cracks; its content, the bowl
    // feedback and the shell's removal are all timed from there.
    double t = pour("Egg", {0, 0, 0}) + 0.5; // eggie
    runUntil(t);
    EXPECT_TRUE(GameManager::Instance().EggA);
    EXPECT_EQ(playedBy("Break"), 1);
    long feedback = playedBy("P");
    runUntil(t + 0.5 - kFrame);
    EXPECT_EQ(scale("Anda"), Vec3(0, 0, 0));
    runUntil(t + 0.5);
    EXPECT_EQ(scale("Anda"), Vec3(1, 1, 1)) << "its content appears at once";
    EXPECT_EQ(playedBy("P"), feedback + 1) << "eggtask's bowl feedback";
    // Gone at the end of the frame 0.8 s (48 frames) after the one that cracked it.
    runUntil(t + 0.8 - kFrame);
    EXPECT_TRUE(find("Egg")) << "not a frame early";
    runUntil(t + 0.8);
    EXPECT_FALSE(find("Egg")) << "the shell is gone";
    // Three seconds is well past the 0.5 s at which the second egg brings the spoon, so a spoon
    // called by one egg alone would have shown by now.
    runUntil(t + 3);
    EXPECT_FALSE(logged("Chamach"));
    EXPECT_FLOAT_EQ(position("Spoon").x, 12.8f) << "still waiting beyond the widest screen";

    // With the other egg already in, this one completes the pair: "Chamach" is logged 0.5 s after
    // the crack, and the spoon travels from 12.8 to 0.77 in the following second.
    double t1 = pour("Egg1", {0, 0, 0}) + 0.5;
    runUntil(t1 + 0.5);
    EXPECT_EQ(logCount("Chamach"), 1);
    EXPECT_EQ(scale("Anda1"), Vec3(1, 1, 1));
    runUntil(t1 + 0.5 + kFrame);
    EXPECT_LT(position("Spoon").x, 12.8f) << "sliding in at once";
    runUntil(t1 + 1.5);
    EXPECT_FLOAT_EQ(position("Spoon").x, 0.77f);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Actions, TheSecondEggFirstBringsTheSpoonToo) {
    eggsIn();
    double t = pour("Egg1", {0, 0, 0});
    // Two seconds from the drop equals 0.5 s of tilt, 0.5 s to the egg's content and 1 s of spoon
    // slide, so the same wait proves absence after one egg and arrival after both.
    runUntil(t + 2);
    EXPECT_FALSE(logged("Chamach"));
    t = pour("Egg", {0, 0, 0});
    runUntil(t + 2);
    EXPECT_EQ(logCount("Chamach"), 1);
    EXPECT_FLOAT_EQ(position("Spoon").x, 0.77f);
}

// ---------------------------------------------------------------- gates in any order

using Order = std::array<const char*, 3>;

std::vector<Order> permutations(Order o) {
    // next_permutation stops after the last ordering, so the names must start sorted or some
    // orders would be missed. Both steps compare the text, since comparing the pointers would
    // follow addresses. Three names give six orders.
    std::sort(o.begin(), o.end(), [](const char* a, const char* b) { return std::string(a) < b; });
    std::vector<Order> all;
    do {
        all.push_back(o);
    } while (std::next_permutation(o.begin(), o.end(),
                                   [](const char* a, const char* b) { return std::string(a) < b; }));
    return all;
}

// Joins the three names, such as "BakingFloorMilk", which differs for every permutation and so
// gives each test a distinct name.
std::string orderName(const ::testing::TestParamInfo<Order>& info) {
    return std::string(info.param[0]) + info.param[1] + info.param[2];
}

class FirstGate : public Actions, public ::testing::WithParamInterface<Order> {};

TEST_P(FirstGate, TheSecondShelfSlidesInFourSecondsAfterTheLastExitBegins) {
    // Lets the opening slide finish first, so that A is at rest at -5.47 before anything is
    // poured.
    runUntil(2.1);
    double last = 0;
    for (const char* name : GetParam()) {
        double t = pour(name, kBowl);
        last = t + exitStart(name);
        // Six seconds covers the longest exit, which starts at 5 and lasts 1, so each container
        // has left before the next drop. It still falls short of the shelf's start, for Milk 4 + 4
        // = 8 s after its drop.
        runUntil(t + 6);
    }
    runUntil(last + 4 - kFrame);
    EXPECT_FLOAT_EQ(position("A").x, -5.47f) << "waiting where the opening slide left it";
    runUntil(last + 4 + kFrame);
    EXPECT_GT(position("A").x, -5.47f) << "sliding in";
    // The slide takes one second, from last + 4 to last + 5.
    runUntil(last + 5);
    EXPECT_FLOAT_EQ(position("A").x, 0.51f);
    expectNear(position("Salt"), {-7.6f, 3.05f, 0}, "its salt lands on screen", 1e-4f);
    EXPECT_EQ(scale("Egg"), Vec3(0, 0, 0)) << "no egg before butter and salt";
}

INSTANTIATE_TEST_SUITE_P(Kitchen, FirstGate, ::testing::ValuesIn(permutations({"Milk", "Baking", "Floor"})),
                         orderName);

class SecondGate : public Actions, public ::testing::WithParamInterface<Order> {};

TEST_P(SecondGate, TheEggsGrowTwoSecondsAfterTheLastExitBegins) {
    shelfIn();
    double last = 0;
    for (const char* name : GetParam()) {
        // Unlike the first gate's test, this one drops the next container one second after the
        // previous exit began. Each drop therefore follows the earlier exits, and `last` ends as
        // the latest of them.
        runUntil(last + 1); // the previous container's exit has begun
        double t = pour(name, kBowl);
        last = t + exitStart(name);
    }
    // The eggs are still at scale 0 when the two seconds are up, and are full size one second
    // later.
    runUntil(last + 2);
    EXPECT_EQ(scale("Egg"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Egg1"), Vec3(0, 0, 0));
    runUntil(last + 3);
    EXPECT_EQ(scale("Egg"), Vec3(1, 1, 1));
    EXPECT_EQ(scale("Egg1"), Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(position("A").x, 0.51f) << "the first gate stayed shut: no milk, no baking powder";
}

INSTANTIATE_TEST_SUITE_P(Kitchen, SecondGate, ::testing::ValuesIn(permutations({"Floor", "Salt", "ButterP"})),
                         orderName);

TEST_F(Actions, AGateCheckedAfterTheFirstEggIsGoneStopsAtThatEgg) {
    shelfIn();
    // ButterP has to come last: its exit starts at 3 s and the eggs are full size 3 s after that,
    // just within the 6 s wait. With Floor last they would need 5 + 3 = 8 s and the assertion
    // below would fail.
    for (const char* name : {"Floor", "Salt", "ButterP"})
        runUntil(pour(name, kBowl) + 6);
    ASSERT_EQ(scale("Egg1"), Vec3(1, 1, 1));
    // The shell goes 0.5 + 0.8 = 1.3 s after the drop, so after 1.5 s the object no longer exists.
    runUntil(pour("Egg1", {0, 0, 0}) + 1.5);
    ASSERT_FALSE(find("Egg1"));
    // Half size serves as a marker: if the gate told this egg to grow again, its scale would end
    // at 1.
    find("Egg")->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    double t = pour("Chene", kBowl);
    // The sugar's exit at t + 5 checks the gate once more. Growth would start 2 s later and finish
    // at t + 8, so by now it would be visible.
    runUntil(t + 5 + 3);
    EXPECT_TRUE(logged("error: no active object named \"Egg1\""));
    EXPECT_EQ(scale("Egg"), Vec3(0.5f, 0.5f, 0.5f)) << "not told to grow again";
}

} // namespace
