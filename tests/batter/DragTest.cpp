// Picking up, following and letting go, and the drop rules of the drag frame, on the real kitchen
// and oven files driven by pointer input: press sounds, grip, return to the press position, the
// areas' edges, a drop in the first frame inside and never again, the tray by its tag, and the
// failures that stop a handler part-way.
#include "batter/BatterFixture.h"

#include "platform/motion/KeyframeAnimator.h"
#include "platform/ui/Button.h"

namespace {

using battertest::BatterFixture;
using battertest::KitchenFixture;
using battertest::wrapped;
using game::Drag;
using gametest::expectNear;
using platform::Vec3;

// ---------------------------------------------------------------- press and release

struct PressCase {
    const char* object;
    const char* sound; // nullptr: none
};

// WithParamInterface only adds the parameter, because the fixture already brings the test base
// class. KitchenFixture's SetUp loads the kitchen before each case runs.
class PressSound : public KitchenFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressSound, PressAndReleaseInPlacePlaysItOnceAndLeavesTheObject) {
    const PressCase& c = GetParam();
    shelfIn();
    eggsIn();
    find("Spoon")->transform().setPosition({0.77f, -0.2f, 0});
    // The start position is read after this wait, so movement up to 2.5 s does not count against
    // the object staying in place.
    runUntil(2.5);
    Vec3 start = position(c.object);
    grab(c.object);
    // These are the sounds that pressPlays adds up, so a new press sound belongs in both lists.
    // The test for a null sound comes first because a std::string must not be compared with a null
    // pointer; for "Spoon" every sound is therefore expected to be silent.
    for (const char* s : {"Mi", "B", "F", "Su", "S", "Bu", "E"})
        EXPECT_EQ(sound(s).isPlaying(), c.sound && std::string(s) == c.sound)
            << c.object << " pressed: " << s;
    release();
    // isPlaying cannot tell one start from two, so the device's record of starts is counted as
    // well.
    EXPECT_EQ(pressPlays(), c.sound ? 1 : 0);
    expectNear(position(c.object), start, c.object, 1e-5f);
    EXPECT_EQ(errors(), 0);
}

// The object names become the test names, so they must be unique and limited to letters, digits
// and underscores. Naming by sound would clash, since "Egg" and "Egg1" share "E".
INSTANTIATE_TEST_SUITE_P(Kitchen, PressSound,
                         ::testing::Values(PressCase{"Milk", "Mi"}, PressCase{"Baking", "B"},
                                           PressCase{"Floor", "F"}, PressCase{"Chene", "Su"},
                                           PressCase{"Salt", "S"}, PressCase{"ButterP", "Bu"},
                                           PressCase{"Egg", "E"}, PressCase{"Egg1", "E"},
                                           PressCase{"Spoon", nullptr}),
                         [](const auto& info) { return std::string(info.param.object); });

TEST_F(KitchenFixture, ReleasedAwayFromTheBowlGoesBackToWhereThatPressBegan) {
    Vec3 shelf = position("Milk");
    grab("Milk");
    moveHeld({4, -1, 0});
    expectNear(position("Milk"), {4, -1, 0}, "following", 1e-4f);
    release();
    expectNear(position("Milk"), shelf, "back on the shelf", 1e-5f);
    // Moved since: the next release returns it to where the next press began.
    find("Milk")->transform().setPosition({4.5f, 0.5f, 0});
    grab("Milk");
    moveHeld({6, -2, 0});
    release();
    expectNear(position("Milk"), {4.5f, 0.5f, 0}, "back where the second press began", 1e-5f);
    EXPECT_TRUE(draggable("Milk"));
}

TEST_F(KitchenFixture, TheGripStaysUnderThePointerAndTheCursorHidesWhileHeld) {
    Vec3 grip{0.4f, 0.7f, 0};
    EXPECT_TRUE(engine.app().cursorVisible());
    grab("Milk", grip);
    EXPECT_FALSE(engine.app().cursorVisible());
    moveHeld({4, 0, 0});
    // The offset between pointer and object is kept: with the pointer at (4, 0) and a grip of
    // (0.4, 0.7), the carton stands at (3.6, -0.7).
    expectNear(position("Milk"), Vec3{4, 0, 0} - grip, "dragged by its edge", 1e-4f);
    EXPECT_FLOAT_EQ(position("Milk").z, 0) << "keeps its depth";
    release();
    EXPECT_TRUE(engine.app().cursorVisible());
}

TEST_F(KitchenFixture, EventsAreRaisedAtTheEndOfPressEveryDragFrameAndRelease) {
    Drag& drag = find("Milk")->get<Drag>();
    std::string journal;
    drag.ActionDownEvent.subscribe([&] { journal += "down "; });
    // Only this handle is kept, since it is the one passed to unsubscribe later. The down and up
    // callbacks stay subscribed and write to the journal again on the second press.
    auto move = drag.ActionMoveEvent.subscribe([&] { journal += "move "; });
    drag.ActionUpEvent.subscribe([&] { journal += "up"; });
    grab("Milk");
    moveHeld({4, 1, 0}, 3);
    release();
    // Drag frames start in the frame after the press.
    EXPECT_EQ(journal, "down move move move up");
    drag.ActionMoveEvent.unsubscribe(move);
    journal.clear();
    grab("Milk");
    release();
    EXPECT_EQ(journal, "down up");
}

// ---------------------------------------------------------------- drop rules

struct EdgeCase {
    Vec3 point;
    bool taken;
};

class BowlEdge : public KitchenFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BowlEdge, MilkIsTakenOnlyInsideTheBowlRegion) {
    const EdgeCase& c = GetParam();
    grab("Milk");
    // Straight from the shelf: neither line passes through the region on its way.
    bool taken = moveHeld(c.point, 20).has_value();
    // The result was noted before this wait. The three extra frames let the Drag check below
    // confirm that resting at the same point does not change the outcome.
    holdStill(3);
    EXPECT_EQ(taken, c.taken) << c.point.x << ", " << c.point.y;
    EXPECT_EQ(draggable("Milk"), !c.taken);
    release();
}

INSTANTIATE_TEST_SUITE_P(Kitchen, BowlEdge,
                         ::testing::Values(EdgeCase{{0, 0.41f, 0}, true}, EdgeCase{{0, 0.43f, 0}, false},
                                           EdgeCase{{2.99f, 0, 0}, false}, EdgeCase{{2.97f, 0, 0}, true}));

TEST_F(KitchenFixture, APourIsTakenInTheFirstFrameInsideAndNeverAgain) {
    grab("Milk");
    // The carton comes down from y = 3.2 to 1.01, so every frame of this approach stays above the
    // region's top at 0.42.
    moveHeld({0, 1.01f, 0});
    ASSERT_TRUE(draggable("Milk"));
    std::optional<double> taken;
    float y = 1.01f;
    // One frame per step of 0.02 pins down the frame of the drop. From 1.01 the steps reach 0.43,
    // still outside, and then 0.41, the first inside; they pass over 0.42 itself. The y > 0
    // condition ends the loop if the carton is never taken.
    while (!taken && y > 0) {
        y -= 0.02f;
        taken = moveHeld({0, y, 0}, 1);
    }
    ASSERT_TRUE(taken);
    EXPECT_NEAR(y, 0.41f, 1e-4f) << "the first frame below 0.42";
    EXPECT_EQ(find("Milk")->transform().parent(), find("Holder").get());
    EXPECT_EQ(find("Milk")->tryGet<platform::KeyframeAnimator>(), nullptr);
    // Dragging on inside the bowl and letting go change nothing: the tweens own the carton now.
    moveHeld({0, -1.5f, 0}, 10);
    release();
    // This time was read just before the frame that took the carton, and later drag frames do not
    // overwrite it. The checks below are therefore measured from the drop, not from the release.
    double t = *taken;
    runUntil(t + 1);
    expectNear(position("Milk"), {1.1f, 0.15f, 0}, "pouring position");
    // Wrapping makes equal turns compare equal, so an angle reported as -300 would also pass as
    // 60.
    EXPECT_FLOAT_EQ(wrapped(angles("Milk").z), 60);
    EXPECT_EQ(playedBy("M"), 1) << "one pour, one action";
    runUntil(t + 2);
    expectNear(position("Milk"), {1.51f, 0.61f, 0}, "carried on");
    runUntil(t + 6);
    EXPECT_EQ(playedBy("M"), 1);
    // A dropped carton no longer answers presses.
    long clicks = pressPlays();
    grab("Milk");
    release();
    EXPECT_EQ(pressPlays(), clicks);
}

TEST_F(KitchenFixture, AnIngredientPassedThroughTheBowlIsTakenThere) {
    grab("Floor");
    // The watch keeps the time of the frame in which Drag disappeared, although the pointer
    // travels on to x = -6. Enough steps are needed for a frame to land inside the region; a
    // single long step would jump across it.
    auto taken = moveHeld({-6, -1, 0}, 30); // right across the bowl region to the far side
    ASSERT_TRUE(taken);
    release();
    runUntil(*taken + 1);
    expectNear(position("Floor"), {-1.28f, 0.15f, 0}, "poured over the bowl, not left where released");
}

TEST_F(KitchenFixture, TheSecondEggIsTakenOnlyInItsBand) {
    eggsIn();
    grab("Egg1");
    // The waypoints lead around the band, which spans x between -3 and 3 and y from -0.26 to 0.47.
    // The next two moves run along y = -1, beneath it. The last climbs at x = 2.99 in steps of
    // about 0.09 and enters at y = -0.175, its ninth frame.
    EXPECT_FALSE(moveHeld({4, -1, 0}).has_value()) << "around the band";
    EXPECT_FALSE(moveHeld({0, -1, 0}).has_value()) << "inside the bowl but below the band";
    EXPECT_FALSE(moveHeld({2.99f, -1, 0}).has_value());
    EXPECT_TRUE(moveHeld({2.99f, 0.1f, 0}).has_value()) << "the band is wider than the bowl";
    release();
    // The first egg is a bowl egg: at x = 2.99 it is outside.
    grab("Egg");
    // Grabbing the first egg cleared the recorded drop, so this result belongs to it alone. Its
    // path down to (2.99, 0.1) stays right of the bowl's side at 2.98; the move after that enters
    // in its first frame, near (2.74, 0.01).
    EXPECT_FALSE(moveHeld({4, 3.4f, 0}).has_value());
    EXPECT_FALSE(moveHeld({2.99f, 0.1f, 0}).has_value());
    EXPECT_TRUE(moveHeld({0, -1, 0}).has_value());
    release();
}

TEST_F(KitchenFixture, EggsMoveToTheirCrackPositionsUnturnedAndBreak) {
    eggsIn();
    for (auto [egg, crack] :
         {std::pair{"Egg", Vec3{-0.16f, 0.17f, 0}}, std::pair{"Egg1", Vec3{0.6f, 0.17f, 0}}}) {
        // Read before the drop, because a poured carton is moved under "Holder" while an egg must
        // stay where it was in the tree.
        platform::Object* parent = find(egg)->transform().parent();
        double t = pour(egg, {0, 0, 0});
        EXPECT_EQ(find(egg)->transform().parent(), parent) << egg << " keeps its parent";
        EXPECT_EQ(find(egg)->tryGet<platform::KeyframeAnimator>(), nullptr);
        // Stopping one frame short of the half second shows that the egg is still whole, which
        // fixes the break to the frame of its arrival.
        runUntil(t + 0.5 - kFrame);
        EXPECT_EQ(frame(egg), "egg-0");
        runUntil(t + 0.5);
        expectNear(position(egg), crack, egg);
        EXPECT_EQ(angles(egg), Vec3(0, 0, 0)) << egg;
        EXPECT_EQ(frame(egg), "egg-1") << egg << " broken as it arrives";
        runUntil(t + 2);
    }
}

// ---------------------------------------------------------------- failures

TEST_F(BatterFixture, WithoutHolderThePourFiresAgainEveryFrameAndTheCartonStaysInHand) {
    // Kept in the file for the references to it, but inactive, so no lookup finds it.
    standIn(1,
            edited("1-kitchen.json", [](nlohmann::json& s) { (*objectIn(s, "Holder"))["active"] = false; }));
    // The edited scene must be registered before loading. This is also why the failure tests use
    // BatterFixture: KitchenFixture would already have loaded the unedited kitchen in SetUp.
    load(1);
    grab("Milk");
    moveHeld({0, -1, 0}, 12);
    // The move itself already spends frames inside: from (5.9, 3.2) in twelve steps, the eighth is
    // at about (1.97, 0.40). Errors up to here are subtracted so that only the five still frames
    // count.
    long before = errors();
    holdStill(5);
    EXPECT_EQ(errors() - before, 5) << "one stopped rule per frame";
    EXPECT_TRUE(logged("error: no active object named \"Holder\""));
    EXPECT_TRUE(draggable("Milk"));
    release();
    EXPECT_EQ(position("Milk"), Vec3(5.9f, 3.2f, 0)) << "released, it springs back";
}

TEST_F(BatterFixture, AMissingPressSoundStopsThePressBeforeTheGripAndTheCursor) {
    standIn(1, edited("1-kitchen.json", [](nlohmann::json& s) { removeFrom(s, "Mi"); }));
    load(1);
    grab("Milk", {0.4f, 0.7f, 0});
    EXPECT_TRUE(logged("error: no active object named \"Mi\""));
    EXPECT_TRUE(engine.app().cursorVisible());
    moveHeld({4, 0, 0});
    // Had the grip been stored, the carton would stand at (3.6, -0.7) instead of under the
    // pointer.
    EXPECT_NEAR(position("Milk").x, 4, 1e-4f) << "no grip taken: centred on the pointer";
    EXPECT_NEAR(position("Milk").y, 0, 1e-4f);
    release();
    expectNear(position("Milk"), {5.9f, 3.2f, 0}, "its press position was taken first", 1e-5f);
}

TEST_F(BatterFixture, AnObjectNoRuleKnowsOnlyFollowsAndRaisesItsMoveEvent) {
    standIn(
        1, edited("1-kitchen.json", [](nlohmann::json& s) {
            s["objects"].push_back(
                {{"name", "Cup"},
                 {"position", {6.5, -1}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {1.4, 1.4, 1}}}, {{"type", "Drag"}}}}});
        }));
    load(1);
    int moves = 0;
    find("Cup")->get<Drag>().ActionMoveEvent.subscribe([&] { ++moves; });
    grab("Cup");
    moveHeld({0, -1, 0}, 10);
    holdStill(4);
    // Ten moving frames and four still ones raise the event; the press frame adds none. The path
    // ends inside the bowl region, so position alone does not get an object taken.
    EXPECT_EQ(moves, 14);
    EXPECT_TRUE(draggable("Cup"));
    release();
    expectNear(position("Cup"), {6.5f, -1, 0}, "springs back", 1e-5f);
    EXPECT_EQ(pressPlays(), 0);
}

// ---------------------------------------------------------------- the tray

class OvenDrop : public BatterFixture {
  protected:
    void SetUp() override { load(3); }
};

TEST_F(OvenDrop, TheTrayIsTakenInTheOvenAndTheDoorClosesWhenItLands) {
    runUntil(1);
    EXPECT_EQ(scale("hand"), Vec3(1, 1, 1)) << "the hint shows from the start";
    grab("Mould");
    EXPECT_FALSE(moveHeld({-0.47f, -0.6f, 0}).has_value()) << "below the opening";
    // Six steps of 0.1 climb from -0.6 past the lower bound at -0.5, so the tray is inside by the
    // second frame at the latest.
    auto taken = moveHeld({-0.47f, 0.0f, 0}, 6);
    ASSERT_TRUE(taken);
    release();
    double t = *taken;
    EXPECT_FALSE(find("hand")) << "the hint goes";
    EXPECT_EQ(playedBy("Dip"), 1) << "Dip";
    runUntil(t + 0.5);
    EXPECT_GT(position("Mould").y, 0.72f) << "jumping";
    // One frame before landing the door is still open and "bgg" cannot be found, so both changes
    // belong to the landing, not to the drop.
    runUntil(t + 1 - kFrame);
    EXPECT_EQ(frame("Oven"), "Microwave-Open");
    EXPECT_FALSE(find("bgg"));
    runUntil(t + 1);
    expectNear(position("Mould"), {-0.47f, 0.72f, 0}, "landed");
    EXPECT_EQ(frame("Oven"), "Microwave-Close");
    EXPECT_EQ(order("Oven"), 4);
    EXPECT_TRUE(find("bgg"));
    EXPECT_TRUE(find("Btn")->get<platform::Button>().enabled());
    EXPECT_EQ(errors(), 0);
}

struct TrayCase {
    const char* tag;
    bool taken;
};

// No scene is loaded in SetUp, because the tag under test has to be written into the scene first.
class TrayTag : public BatterFixture, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(TrayTag, AnyObjectTaggedTrayIsTakenWhateverItsName) {
    const char* tag = GetParam().tag;
    standIn(
        3, edited("3-oven.json", [&](nlohmann::json& s) {
            s["objects"].push_back(
                {{"name", "Crate"},
                 {"tag", tag},
                 {"position", {-6, -3}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {1.4, 1.4, 1}}}, {{"type", "Drag"}}}}});
        }));
    load(3);
    grab("Crate");
    EXPECT_EQ(moveHeld({0, 0.2f, 0}).has_value(), GetParam().taken);
    release();
    run(1.2);
    // "Crate" is what gets dropped, yet "Mould" is what jumps. It rests at exactly (-0.47, -3)
    // unless the drop was accepted, and 1.2 s is long enough for the one-second jump to finish.
    EXPECT_EQ(position("Mould") == Vec3(-0.47f, -3.0f, 0), !GetParam().taken) << "Mould jumps into the oven";
    EXPECT_EQ(frame("Oven"), GetParam().taken ? "Microwave-Close" : "Microwave-Open");
}

INSTANTIATE_TEST_SUITE_P(Oven, TrayTag,
                         ::testing::Values(TrayCase{"Tray", true}, TrayCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(BatterFixture, TheTrayDropGoesOnWithoutTheHint) {
    standIn(3, edited("3-oven.json", [](nlohmann::json& s) { removeFrom(s, "hand"); }));
    load(3);
    runUntil(1);
    double t = pour("Mould", {-0.47f, 0.2f, 0});
    runUntil(t + 1);
    EXPECT_EQ(frame("Oven"), "Microwave-Close");
    // The drop looks for the hint too, but its absence there adds no error and does not stop the
    // sequence.
    EXPECT_EQ(errors(), 1) << "only the hint's scale-up finds nothing";
}

TEST_F(BatterFixture, WithoutBggTheLandingStopsBeforeTheDoorOrderAndTheButton) {
    // The reference is erased from the first component of "Holder", so this edit depends on the
    // component order in the scene file.
    standIn(3, edited("3-oven.json",
                      [](nlohmann::json& s) { (*objectIn(s, "Holder"))["components"][0].erase("bgg"); }));
    load(3);
    runUntil(1);
    double t = pour("Mould", {-0.47f, 0.2f, 0});
    runUntil(t + 1);
    EXPECT_EQ(frame("Oven"), "Microwave-Close");
    // The landing closes the door before it uses "bgg". The empty handle stops it there, leaving
    // the order at 1 instead of 4 and the button disabled.
    EXPECT_EQ(order("Oven"), 1);
    EXPECT_FALSE(find("Btn")->get<platform::Button>().enabled());
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(logged("error: empty object handle"));
}

TEST_F(BatterFixture, WithoutTheOvenControllerTheLandingStopsAtTheDoorAndNamesWhatIsMissing) {
    standIn(3, edited("3-oven.json", [](nlohmann::json& s) {
                nlohmann::json& components = (*objectIn(s, "Holder"))["components"];
                // The whole component goes, not just one reference, so the lookup on "Holder"
                // fails and the logged error names the object and the component type.
                components.erase(components.begin());
            }));
    load(3);
    runUntil(1);
    double t = pour("Mould", {-0.47f, 0.2f, 0});
    runUntil(t + 1);
    EXPECT_EQ(frame("Oven"), "Microwave-Close");
    EXPECT_FALSE(find("bgg"));
    EXPECT_EQ(order("Oven"), 1);
    EXPECT_FALSE(find("Btn")->get<platform::Button>().enabled());
    EXPECT_TRUE(logged("error: object \"Holder\" has no Script33"));
}

} // namespace
