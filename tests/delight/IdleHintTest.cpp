// Idle hints on the real scenes: nothing for the first 5 s, then the hand on the scene's next step;
// any input hides it and starts the quiet time again; the step follows the progress in the game
// state; and a scene with nothing to do shows no hand.
#include "delight/IdleHint.h"
#include "core/GameManager.h"
#include "platform/media/Sprite.h"
#include "platform/ui/OverlayTargets.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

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
