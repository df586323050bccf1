// The end of eating: the bitten share over the cupcake's pictures, the celebration and allEaten once
// it reaches nine in ten, allEaten back to false when the bites are taken away; and in the real
// decoration scene, eating the whole cupcake after the finish.
#include "delight/AllGone.h"
#include "core/GameManager.h"
#include "platform/media/Particles.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gametest::GameFixture;
using platform::Vec3;

const char* kScene = R"({"objects": [
  {"name": "Cake", "components": [{"type": "Sprite", "size": [2, 2]}]},
  {"name": "Container"},
  {"name": "Bite", "position": [0, -40, 0]},
  {"name": "Face", "scale": 0},
  {"name": "Sweep", "scale": 0},
  {"name": "Confetti", "components": [{"type": "ParticleEffect"}]},
  {"name": "Watcher", "components": [{"type": "AllGone", "pictures": ["Cake"], "bites": "Container",
    "biteRadius": 0.5, "inset": 0, "columns": 10, "rows": 10,
    "face": "Face", "sweep": "Sweep", "confetti": "Confetti"}]}
]})";

class AllGoneGrid : public GameFixture {
  protected:
    AllGoneGrid() {
        standIn(6, kScene);
        game::GameManager::Instance().allEaten = true; // a new visit starts uneaten
        load(6);
        frames(1);
    }
    void bite(float x, float y) { engine.instantiate(find("Bite"), {x, y, 0}, {}, &*find("Container")); }
    game::AllGone& watcher() { return find("Watcher")->get<game::AllGone>(); }
    bool eaten() { return game::GameManager::Instance().allEaten; }
};

TEST_F(AllGoneGrid, TheBittenShareCountsCellsUnderABite) {
    EXPECT_FALSE(eaten());
    EXPECT_EQ(watcher().bittenShare(), 0);
    bite(5, 5);
    EXPECT_EQ(watcher().bittenShare(), 0) << "a bite beside the cupcake";
    bite(0, 0);
    // Cell centres within 0.5 of the middle of a 10 x 10 grid of 0.2 cells: the 16 nearest less none.
    EXPECT_NEAR(watcher().bittenShare(), 0.16, 1e-9);
    frames(2);
    EXPECT_FALSE(eaten());
}

TEST_F(AllGoneGrid, NineCellsInTenCelebrateUntilTheBitesAreTakenAway) {
    for (float x = -0.75f; x <= 0.8f; x += 0.5f)
        for (float y = -0.75f; y <= 0.8f; y += 0.5f)
            bite(x, y);
    frames(1);
    ASSERT_GE(watcher().bittenShare(), 0.9);
    EXPECT_TRUE(eaten());
    EXPECT_TRUE(find("Confetti")->get<platform::ParticleEffect>().isPlaying());
    run(1.2);
    EXPECT_EQ(find("Face")->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(find("Sweep")->transform().localScale(), Vec3(1, 1, 1));
    bite(0, 0);
    frames(2);
    EXPECT_TRUE(eaten()) << "more bites change nothing";
    for (platform::Object* b : find("Container")->transform().children())
        engine.destroy(platform::ObjectRef(b));
    frames(2);
    EXPECT_FALSE(eaten());
    run(0.3);
    EXPECT_EQ(find("Face")->transform().localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(find("Sweep")->transform().localScale(), Vec3(0, 0, 0));
}

// The real scene: finish, then taps all over the cupcake until it is gone; "EatAgain" restores it.
TEST_F(GameFixture, EatingTheWholeCupcakeInTheDecorationSceneEndsAllGone) {
    useFakeAds();
    load(6);
    std::string script = gametest::runScript("decoration.script");
    script = script.substr(0, script.find("tap 0.5 -1.5"));
    for (float y = -2.4f; y <= 2.2f; y += 0.5f)
        for (float x = -2.0f; x <= 2.3f; x += 0.6f)
            script += "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    play(script + "wait 0.5\n");
    EXPECT_TRUE(game::GameManager::Instance().allEaten);
    EXPECT_EQ(dump()["game"]["allEaten"], true);
    play("wait 6\nclick EatAgain\nframes 3\n");
    EXPECT_FALSE(game::GameManager::Instance().allEaten);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
