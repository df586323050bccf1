// The frosting scene from its real file: the opening for the chosen cupcake, the cream choice with
// real taps, the bag's entry and the hint, stamps in the chosen cream, piping the whole cupcake
// against a quick scribble over a corner, replay, forward and the back key.
#include "core/GameManager.h"
#include "platform/media/Sprite.h"
#include "support/GameFixture.h"
#include "tools/FollowMouseA.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using gametest::GameFixture;
using gametest::runScript;
using platform::Vec3;

// Back and forth over the cream area of the cupcake, as a child covering it would: strokes from
// side to side `spacing` apart from the top down, lined up with nothing in the scene.
std::string pipeWholeCupcake(double spacing = 0.6, double halfWidth = 1.8) {
    // With the default spacing the strokes lie at y 0.75, 0.15, -0.45 and -1.05; the next, -1.65,
    // is below -1.35 and ends the loop. A spacing of 0.75 leaves three strokes, 0.36 gives six.
    std::string s = "down " + std::to_string(-halfWidth) + " 0.75\n";
    bool left = true;
    for (double y = 0.75; y >= -1.35; y -= spacing) {
        std::string at = " " + std::to_string(y);
        // `left` is the side a stroke starts from. The first stroke starts where the pointer went
        // down, so it needs no step down; a later one first drops to its own height at the side
        // where the last stroke ended, which keeps the path unbroken without lifting.
        if (y < 0.75) s += "drag " + std::to_string(left ? -halfWidth : halfWidth) + at + " 0.1\n";
        s += "drag " + std::to_string(left ? halfWidth : -halfWidth) + at + " 0.6\n";
        left = !left;
    }
    return s + "up\n";
}

class Frosting : public GameFixture {
  protected:
    // The back key leads to scene 4 and the run script ends in scene 6, so something must be
    // loadable there. One named object is enough, since the tests that leave check no more than
    // the scene index and the state kept in GameManager.
    Frosting() {
        standInWhenMissing(4, R"({"objects": [{"name": "Choice"}]})");
        standInWhenMissing(6, R"({"objects": [{"name": "Decoration"}]})");
    }
    // GameManager outlives a scene, so values from an earlier load could pass for a proper start.
    // The 9 and the 17 are planted before the load: a zero seen afterwards can then come only from
    // the scene's own start-up.
    void open(int cake) {
        game::GameManager& g = game::GameManager::Instance();
        g.Cake = cake;
        g.cream = 9;
        g.CountRay = 17;
        load(5);
        frames(1);
    }
    // The overlay is in, a cream is tapped and the bag has arrived.
    void chooseCream(int n) { play("wait 1.6\nclick Cream" + std::to_string(n) + "\nwait 1.1\n"); }
    // This helper and the next one need the object to be in the scene. A test that expects an
    // object to be gone asks `find` directly.
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    std::string frameOf(const char* name) { return find(name)->get<platform::Sprite>().frame(); }
    int count() { return game::GameManager::Instance().CountRay; }
};

class FrostingOpening : public Frosting, public ::testing::WithParamInterface<int> {};

TEST_P(FrostingOpening, ShowsTheChosenCupcakeWithTheFrostingStateReset) {
    open(GetParam());
    const std::string frame = "Cupcake-" + std::to_string(GetParam());
    EXPECT_EQ(frameOf("CupCake"), frame);
    EXPECT_EQ(frameOf("CupCake1"), frame);
    EXPECT_EQ(game::GameManager::Instance().cream, 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(game::GameManager::Instance().Cake, GetParam());
    EXPECT_FALSE(find("Cnva")) << "the cream choice waits";
    EXPECT_EQ(scale("hand"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Reply"), Vec3(0, 0, 0));
    // The choice is missing on the first frame and present by 0.55; its panel has come to rest at
    // x 700 by 1.55. That is why chooseCream waits 1.6 before it taps: an earlier tap could meet a
    // button still on the move.
    runUntil(0.55);
    EXPECT_TRUE(find("Cnva"));
    runUntil(1.55);
    EXPECT_FLOAT_EQ(find("Panel (2)")->transform().localPosition().x, 700);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// 0: back from the choice without a new one; 1 to 5: every cupcake the choice scene offers.
INSTANTIATE_TEST_SUITE_P(Cakes, FrostingOpening, ::testing::Values(0, 1, 2, 3, 4, 5));

TEST_F(Frosting, EveryCreamButtonRecordsItsCreamAndColoursTheCreamAndTheStamps) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // The scene is opened afresh for each cream, because the choice disappears after one tap
        // and leaves no second button to press.
        open(1);
        chooseCream(n);
        EXPECT_EQ(game::GameManager::Instance().cream, n);
        EXPECT_EQ(frameOf("Cream"), "Cream-" + std::to_string(n));
        EXPECT_EQ(frameOf("DPM"), "Dollop-" + std::to_string(n));
        EXPECT_FALSE(find("Canvas")) << "the choice is gone";
        EXPECT_EQ(engine.log().errorCount(), 0);
    }
}

TEST_F(Frosting, TheBagArrivesThenFollowsAndTheHintGoesTwoSecondsLater) {
    open(2);
    play("wait 1.6\nclick Cream1\n");
    // Taken right after the tap, so the times below count from the choice and not from the loading
    // of the scene.
    double chosen = engine.time();
    // The bag ignores the pointer while it is still coming in. Following is switched on by the
    // time it stands at x 2.4, about a second after the tap, which is what chooseCream's last wait
    // of 1.1 allows for.
    EXPECT_FALSE(find("Pipe")->get<game::FollowMouseA>().enabled());
    runUntil(chosen + 1.05);
    EXPECT_FLOAT_EQ(find("Pipe")->transform().position().x, 2.4f);
    EXPECT_TRUE(find("Pipe")->get<game::FollowMouseA>().enabled());
    EXPECT_EQ(scale("hand"), Vec3(0.8f, 0.8f, 0.8f));
    // The two checks bracket the moment: the hand is still there at 2.95 and gone by 3.1, so about
    // two seconds after the bag's arrival.
    runUntil(chosen + 2.95);
    EXPECT_TRUE(find("hand"));
    runUntil(chosen + 3.1);
    EXPECT_FALSE(find("hand")) << "gone without any piping";
}

struct Piping {
    double spacing, halfWidth;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter, so a
// failing case names its strokes instead of showing raw bytes.
void PrintTo(const Piping& p, std::ostream* os) {
    *os << "strokes " << p.spacing << " apart, to x = +-" << p.halfWidth;
}

class WholeCupcake : public Frosting, public ::testing::WithParamInterface<Piping> {};

TEST_P(WholeCupcake, PipingItAllOverCoversItAndShowsBothButtons) {
    open(2);
    chooseCream(3);
    play(pipeWholeCupcake(GetParam().spacing, GetParam().halfWidth) + "wait 2.5\n");
    // The count is logged from "0ray" to "30ray", 31 lines, and so rests at 31. "Lof" must appear
    // once even when strokes go on after the cupcake is covered.
    EXPECT_EQ(count(), 31);
    EXPECT_EQ(logCount("Lof"), 1);
    EXPECT_TRUE(logged("30ray"));
    EXPECT_FALSE(find("CupCake1"));
    EXPECT_FALSE(find("TargetRaycstParent"));
    EXPECT_FALSE(find("ColliderContainer"));
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
    EXPECT_EQ(scale("Reply"), Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(find("Pipe")->transform().position().x, 8);
    EXPECT_EQ(frameOf("CupCake"), "Cupcake-2");
    EXPECT_EQ(frameOf("Cream"), "Cream-3");
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// Strokes as far apart as the cream dollops are wide, and strokes that stop short of the edges.
INSTANTIATE_TEST_SUITE_P(Strokes, WholeCupcake,
                         ::testing::Values(Piping{0.5, 1.8}, Piping{0.75, 1.8}, Piping{0.5, 1.5},
                                           Piping{0.36, 1.75}));

TEST_F(Frosting, StampsFollowThePointerInTheChosenCream) {
    open(1);
    chooseCream(4);
    // The drag starts close to the waiting bag at x 2.4 and ends on the cupcake. There is no "up",
    // so the pointer is still held when the stamps are looked at.
    play("down 2.3 0.8\ndrag 0 -0.5 1\nframes 10\n");
    ASSERT_TRUE(find("TargetRaycstParent")) << "the bag reached the cupcake";
    const auto& stamps = find("TargetRaycstParent")->transform().children();
    // Fatal on purpose: `stamps.back()` below needs a list that isn't empty. The last child is the
    // newest stamp and must lie where the drag ended.
    ASSERT_GT(stamps.size(), 5u);
    for (platform::Object* s : stamps)
        EXPECT_EQ(s->get<platform::Sprite>().frame(), "Dollop-4");
    EXPECT_NEAR(stamps.back()->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(stamps.back()->transform().position().y, -0.5, 1e-4);
}

TEST_F(Frosting, AQuickScribbleOverACornerDoesNotCoverTheCupcake) {
    open(1);
    chooseCream(2);
    // Three strokes of 0.15 seconds that stay between x -1.75 and -0.8. Some piping must register,
    // yet fewer than 10 counts, far from the 31 of a covered cupcake.
    play("down -1.75 0.2\ndrag -0.9 0.3 0.15\ndrag -1.7 -0.2 0.15\ndrag -0.8 -0.3 0.15\nup\nwait 1\n");
    EXPECT_GT(count(), 0);
    EXPECT_LT(count(), 10);
    EXPECT_FALSE(logged("Lof"));
    EXPECT_TRUE(find("CupCake1"));
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
}

TEST_F(Frosting, ReplayStartsOverWithCreamAndCountAtZeroAndTheSameCupcake) {
    open(3);
    chooseCream(2);
    play(pipeWholeCupcake() + "wait 2.5\nclick Reply\nframes 1\n");
    EXPECT_EQ(engine.sceneIndex(), 5);
    game::GameManager& g = game::GameManager::Instance();
    EXPECT_EQ(g.cream, 0);
    EXPECT_EQ(g.CountRay, 0);
    EXPECT_EQ(g.Cake, 3);
    EXPECT_EQ(frameOf("CupCake1"), "Cupcake-3");
    EXPECT_FALSE(find("Cnva"));
    EXPECT_EQ(scale("hand"), Vec3(0, 0, 0));
    // Covering the cupcake removed this container, so finding it with its 48 children shows that
    // the scene was truly loaded again.
    EXPECT_EQ(find("ColliderContainer")->transform().childCount(), 48);
}

TEST_F(Frosting, TheScriptFrostsReplaysAndGoesOn) {
    open(1);
    play(runScript("frosting.script"));
    EXPECT_EQ(engine.sceneIndex(), 6);
    EXPECT_EQ(logCount("Lof"), 2);
    // Two full runs, one before and one after the replay. Finding each number from 0 to 30 exactly
    // twice shows that the count started again from zero and neither skipped nor repeated a step.
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(logCount(std::to_string(i) + "ray"), 2) << i;
    EXPECT_EQ(game::GameManager::Instance().cream, 3);
}

TEST_F(Frosting, TheBackKeyGoesBackToTheChoice) {
    open(1);
    chooseCream(1);
    pressBack();
    EXPECT_EQ(engine.sceneIndex(), 4);
}

} // namespace
