// Idle hints on the real scenes: nothing for the first 5 s, then the hand on the scene's next step;
// any input hides it and starts the quiet time again; the step follows the progress in the game
// state; and a scene with nothing to do shows no hand.
#include "delight/IdleHint.h"
#include "core/GameManager.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OverlayTargets.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using gametest::GameFixture;
using Step = game::IdleHint::Step;

class IdleHints : public GameFixture {
  protected:
    IdleHints() { useFakeAds(); }
    game::IdleHint& hint() { return engine.findWithTag("Hint")->get<game::IdleHint>(); }
    float alpha() { return engine.findWithTag("Hint")->get<platform::Sprite>().color.a; }
};

struct HintCase {
    int scene;
    Step step;
};

class FirstHint : public IdleHints, public ::testing::WithParamInterface<HintCase> {};

TEST_P(FirstHint, ShowsTheNextStepAfterFiveQuietSeconds) {
    load(GetParam().scene);
    run(4.9);
    EXPECT_FALSE(hint().showing());
    EXPECT_EQ(alpha(), 0);
    run(0.2);
    ASSERT_TRUE(hint().showing());
    EXPECT_EQ(alpha(), 1);
    ASSERT_TRUE(hint().nextStep());
    EXPECT_EQ(*hint().nextStep(), GetParam().step);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstHint,
                         ::testing::Values(HintCase{0, {"Play", ""}}, HintCase{1, {"Milk", "Bowl"}},
                                           HintCase{4, {"CupcakeButton0", ""}}, HintCase{5, {"Cream1", ""}},
                                           HintCase{6, {"HornBtn", ""}}));

// The moulds, the oven and the frosting show a pointing hand of their own ("hand"): while it is on
// screen no second hand joins it, however long the child waits; once it has gone, the quiet time
// counts from then. Seen first on a 19.5:9 phone in the moulds scene.
struct OwnHandCase {
    int scene;
    const char* untilShown; // script: the scene's hand is on screen at its end
    const char* untilGone;  // script, after 10 s with the hand: it is gone at the end (or went by itself)
    Step step;              // the hint 5 s after the hand went
};

class TheScenesOwnHand : public IdleHints, public ::testing::WithParamInterface<OwnHandCase> {};

TEST_P(TheScenesOwnHand, KeepsTheIdleHandAwayUntilItHasGone) {
    const OwnHandCase& c = GetParam();
    engine.camera().setScreen(2532, 1170);
    load(c.scene);
    play(c.untilShown);
    platform::ObjectRef own = engine.find("hand");
    ASSERT_TRUE(own);
    ASSERT_NE(own->transform().localScale().x, 0) << "the scene's hand is on screen";
    int frame = 0;
    for (; frame < 600 && engine.find("hand"); ++frame) {
        ASSERT_FALSE(hint().showing()) << "frame " << frame << " with the scene's hand";
        EXPECT_EQ(alpha(), 0);
        frames(1);
    }
    play(c.untilGone);
    ASSERT_FALSE(engine.find("hand"));
    run(4.9);
    EXPECT_FALSE(hint().showing()) << "the quiet time counts from when the hand went";
    run(0.2);
    ASSERT_TRUE(hint().showing());
    EXPECT_EQ(*hint().nextStep(), c.step);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TheScenesOwnHand,
                         ::testing::Values(
                             // The first pour takes the hand away.
                             OwnHandCase{
                                 2, "wait 2\n", "down @GameA\ndrag @GameA 0.2\nup\n", {"PipeArt", "GameB"}},
                             // The tray landing in the oven takes it away.
                             OwnHandCase{3, "wait 2\n", "down @Mould\ndrag @Oven 1\nup\n", {"Btn", ""}},
                             // It goes by itself 2 s after the bag has come in.
                             OwnHandCase{5, "wait 3\nclick Cream1\nwait 1.2\n", "", {"Pipe", "CupCake1"}}),
                         [](const auto& info) { return "Scene" + std::to_string(info.param.scene); });

TEST_F(IdleHints, AnyInputHidesTheHandAndStartsTheQuietTimeAgain) {
    load(1);
    run(5.5);
    ASSERT_TRUE(hint().showing());
    tap({0, 4.5f, 0});
    EXPECT_FALSE(hint().showing());
    EXPECT_EQ(alpha(), 0);
    run(4.5);
    EXPECT_FALSE(hint().showing());
    run(1);
    EXPECT_TRUE(hint().showing());
}

// The gate (and likewise a full-screen advert) stands over the game: no hand points at what lies
// under it, and the quiet time starts again when it closes.
TEST_F(IdleHints, StaysAwayWhileTheGateCoversTheGame) {
    load(0);
    play("wait 1\nclick Privacy\nwait 8\n");
    ASSERT_TRUE(engine.system<platform::OverlayTargets>().gameCovered()) << "the gate is open";
    EXPECT_FALSE(hint().showing());
    play("click GateClose\nwait 4.5\n");
    EXPECT_FALSE(engine.system<platform::OverlayTargets>().gameCovered());
    EXPECT_FALSE(hint().showing());
    play("wait 1\n");
    EXPECT_TRUE(hint().showing());
}

// The hand hangs below what it points at; a button at the foot of the screen gets the hand turned
// over, pointing down from above, so that the whole hand stays on screen at every screen shape (at
// 4:3 the canvas is shrunk to the width and centred, with room under its foot).
struct FootCase {
    float buttonY; // canvas units, the play area from -540 to 540
    int width, height;
    bool over;
};

class TheHandsPicture : public IdleHints, public ::testing::WithParamInterface<FootCase> {};

TEST_P(TheHandsPicture, StaysOnScreen) {
    const FootCase& c = GetParam();
    standIn(0, R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "position": [300, )" +
                   std::to_string(c.buttonY) + R"(, 0], "components": [
          {"type": "Sprite", "size": [150, 150]}, {"type": "Button", "size": [150, 150]}]}]},
      {"name": "HintCanvas", "components": [{"type": "Canvas", "order": 9}], "children": [
        {"name": "IdleHint", "tag": "Hint", "components": [
          {"type": "Sprite", "size": [140, 140], "color": [1, 1, 1, 0]}, {"type": "IdleHint"}]}]}]})");
    engine.camera().setScreen(c.width, c.height);
    load(0);
    run(5.1);
    ASSERT_TRUE(hint().showing());
    platform::Object& hand = *engine.findWithTag("Hint");
    EXPECT_NEAR(hand.transform().euler().z, c.over ? 180 : 0, 1e-3);
    const platform::Canvas& canvas = *platform::Canvas::of(hand);
    const platform::Vec3 centre = canvas.screenPosition(hand);
    const float half = 70 * canvas.scale();
    EXPECT_GE(centre.y - half, 0) << "the foot of the hand";
    EXPECT_LE(centre.y + half, float(c.height));
    EXPECT_LE(centre.x + half, float(c.width));
    // The fingertip is on the button either way.
    const platform::Vec3 button = canvas.screenPosition(*find("Play"));
    EXPECT_LT(std::abs(centre.x - button.x), half);
    EXPECT_LT(std::abs(centre.y - button.y), 1.6f * half);
}

INSTANTIATE_TEST_SUITE_P(Buttons, TheHandsPicture,
                         ::testing::Values(FootCase{0, 1280, 720, false}, FootCase{-470, 1280, 720, true},
                                           FootCase{-470, 2532, 1170, true}, FootCase{-530, 1024, 768, false},
                                           FootCase{470, 1280, 720, false}));

TEST_F(IdleHints, TheStepFollowsTheKitchenFlags) {
    load(1);
    frames(1);
    game::GameManager& g = game::GameManager::Instance();
    g.A = true;
    EXPECT_EQ(*hint().nextStep(), (Step{"Baking", "Bowl"}));
    g.B = true;
    EXPECT_EQ(*hint().nextStep(), (Step{"Floor", "Bowl"}));
}

// The decoration scene from each kind to the finish and the first bite, then nothing.
TEST_F(IdleHints, TheDecorationStepsLeadToTheFirstBite) {
    load(6);
    play("wait 2.2\nclick HornBtn\n");
    EXPECT_EQ(*hint().nextStep(), (Step{"HornChoice-0", ""}));
    play("click HornChoice-1\nwait 1.1\n");
    EXPECT_EQ(*hint().nextStep(), (Step{"CreamBtn", ""})) << "the next kind not yet placed";
    play("click CreamBtn\nclick CreamChoice-2\nclick EyeBtn\nclick EyeChoice-3\nclick EarBtn\nclick "
         "EarChoice-0\nwait "
         "3.1\n");
    EXPECT_EQ(*hint().nextStep(), (Step{"Button", ""})) << "all four placed: the finish";
    play("click Button\nwait 3.1\n");
    EXPECT_EQ(*hint().nextStep(), (Step{"CupCake", ""})) << "the first bite";
    play("tap 0 -1\n");
    EXPECT_FALSE(hint().nextStep());
}

TEST_F(IdleHints, NothingToDoShowsNoHand) {
    standIn(4, R"({"objects": [
      {"name": "IdleHint", "tag": "Hint", "components": [{"type": "Sprite", "color": [1, 1, 1, 0]}, {"type": "IdleHint"}]}]})");
    load(4);
    run(8);
    EXPECT_FALSE(hint().nextStep());
    EXPECT_FALSE(hint().showing());
}

} // namespace
