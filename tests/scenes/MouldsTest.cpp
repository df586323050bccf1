// The mould scene from its real file: the tray's entry, nothing poured before the hand-over, the
// hand-over itself, the bag's collider entering the moulds' triggers, moulds filled in any order
// with real pointer input, the whole scene played by its script, and the back key.
#include "core/GameManager.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"
#include "tools/CollisionEnter.h"
#include "tools/FollowMouse.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using gametest::GameFixture;
using gametest::runScript;
using platform::Vec3;

// MouldOrder's parameters are positions in this list, so {2, 0, 3, 1} pipes GameC, GameA, GameD
// and then GameB; reordering the names changes what those arrays mean.
const std::array<const char*, 4> kMoulds = {"GameA", "GameB", "GameC", "GameD"};

class Moulds : public GameFixture {
  protected:
    // The back key leads to scene 1 and the finished scene to 3, so both need something to load;
    // they are registered before the mould scene starts.
    Moulds() {
        standInWhenMissing(1, R"({"objects": [{"name": "Kitchen"}]})");
        standInWhenMissing(3, R"({"objects": [{"name": "Oven"}]})");
        load(2);
    }
    Vec3 at(const char* name) { return find(name)->transform().position(); }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    // True only when nine components are enabled: the bag's FollowMouse, and a Collider and a
    // CollisionEnter on each mould. False means just that at least one is off. Ask before the
    // moulds are filled, since the bag then loses its FollowMouse.
    bool handedOver() {
        if (!find("Pipe")->get<game::FollowMouse>().enabled()) return false;
        for (const char* m : kMoulds)
            if (!find(m)->get<platform::Collider>().enabled() ||
                !find(m)->get<game::CollisionEnter>().enabled())
                return false;
        return true;
    }
};

TEST_F(Moulds, TheTrayJumpsInFlipsOverAndLandsWithinOneAndAHalfSeconds) {
    EXPECT_FALSE(handedOver());
    runUntil(1.0);
    EXPECT_NEAR(find("Mould")->transform().euler().x, 180, 1) << "half-way through the flip";
    runUntil(1.5);
    EXPECT_NEAR(at("Mould").x, 0, 1e-5);
    EXPECT_NEAR(at("Mould").y, -1.45, 1e-5);
    // A finished turn may read as 0 or 360; adding 360 and taking the remainder gives 0 for both.
    EXPECT_NEAR(std::fmod(find("Mould")->transform().euler().x + 360, 360), 0, 1e-3);
    EXPECT_FALSE(handedOver());
    EXPECT_EQ(scale("hand"), Vec3(0, 0, 0)) << "the hint waits for the hand-over";
}

TEST_F(Moulds, BeforeTheHandOverTheBagStaysAndNothingPours) {
    Vec3 bag = at("Pipe");
    // The pointer is held through 1.55 s, past the landing but short of the hand-over, so a bag
    // that followed too soon would have moved.
    press({-3.3f, -1.1f, 0});
    runUntil(1.55);
    EXPECT_EQ(at("Pipe").x, bag.x);
    EXPECT_EQ(at("Pipe").y, bag.y);
    EXPECT_EQ(scale("Liq"), Vec3(0, 0, 0));
    EXPECT_TRUE(find("hand"));
    release();
}

TEST_F(Moulds, TheSceneHandsOverAfterTheEntry) {
    runUntil(1.7);
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(scale("hand"), Vec3(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(engine.log().errorCount(), 0);
}

class MouldOrder : public Moulds, public ::testing::WithParamInterface<std::array<int, 4>> {};

TEST_P(MouldOrder, PipingTheFourMouldsInAnyOrderShowsTheForwardButton) {
    runUntil(1.7);
    const auto order = GetParam();
    press(at(kMoulds[size_t(order[0])]));
    // One press carries the bag through all four moulds: the release comes only after 4 x 20 = 80
    // drags.
    for (int m : order)
        for (int i = 0; i < 20; ++i)
            drag(at(kMoulds[size_t(m)]));
    release();
    EXPECT_FALSE(find("hand"));
    EXPECT_EQ(find("Pipe")->tryGet<game::FollowMouse>(), nullptr);
    run(4.5);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(at("Pipe").x, 8);
    for (const char* liq : {"Liq", "Liq1", "Liq2", "Liq3"})
        EXPECT_EQ(scale(liq), Vec3(0.6f, 0.6f, 0.6f)) << liq;
    for (const char* liq : {"Liqnew", "Liqnew1", "Liqnew2", "Liqnew3"})
        EXPECT_EQ(scale(liq), Vec3(1, 1, 1)) << liq;
    EXPECT_EQ(engine.log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, MouldOrder,
                         ::testing::Values(std::array<int, 4>{0, 1, 2, 3}, std::array<int, 4>{3, 2, 1, 0},
                                           std::array<int, 4>{2, 0, 3, 1}));

TEST_F(Moulds, TheBagEntersTheMouldsTriggersAndEachEntryIsCounted) {
    runUntil(1.7);
    // With the counter at 4, the entry logs the number it finds, Collide4, and leaves at least 5.
    // The bound is open because further entries may be counted too.
    game::GameManager::Instance().Pipe1 = 4;
    press(at("GameB"));
    for (int i = 0; i < 90; ++i)
        drag(at("GameB"));
    release();
    EXPECT_TRUE(logged("Collide4")) << "the bag's nozzle reached the mould it was steered to";
    EXPECT_GE(game::GameManager::Instance().Pipe1, 5);
}

TEST_F(Moulds, TheScriptPlaysTheSceneThroughToTheOven) {
    play(runScript("moulds.script"));
    EXPECT_EQ(engine.sceneIndex(), 3);
    EXPECT_TRUE(logged("Collide0"));
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Moulds, TheBackKeyDuringPipingGoesBackToTheKitchen) {
    runUntil(1.7);
    // The press is not released, so the back key arrives while the bag is held.
    press(at("GameA"));
    pressBack();
    EXPECT_EQ(engine.sceneIndex(), 1);
}

} // namespace
