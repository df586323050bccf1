// The game-state record, Dont, and the moves of the scene table: the back key in every scene, the
// choice scene's controller, and every scene reachable by build index. Scenes whose files are not
// there yet are replaced by stand-ins carrying a bare controller of their number.
#include "core/Dont.h"
#include "core/SceneTable.h"
#include "scenes/Script4.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameFixture;

// A controller with nothing but the shared back-key step of scene N.
template <int N> class StandInController : public game::SceneController {
  public:
    // The template number becomes the scene number handed to the base class, which supplies the
    // whole back-key behaviour.
    StandInController() : SceneController(static_cast<game::Scene>(N)) {}
};

// For n = 2 this gives one "Holder" object with a component of type "StandIn2", so the text has to
// match the names registered in the fixture below.
std::string standInText(int n) {
    return R"({"objects": [{"name": "Holder", "components": [{"type": "StandIn)" + std::to_string(n) +
           R"("}]}]})";
}

class SceneSequence : public GameFixture {
  protected:
    SceneSequence() {
        auto& r = engine.registry();
        r.add<StandInController<1>>("StandIn1");
        r.add<StandInController<2>>("StandIn2");
        r.add<StandInController<3>>("StandIn3");
        r.add<StandInController<5>>("StandIn5");
        r.add<StandInController<6>>("StandIn6");
        for (int n : {1, 2, 3, 5, 6})
            standInWhenMissing(n, standInText(n));
        standInWhenMissing(4, R"({"objects": [{"name": "Holder", "components": [{"type": "Script4"}]}]})");
    }
};

TEST(GameManager, IsMadeOnceWithEveryFieldClearAndKeepsWhatIsWritten) {
    // The instance is shared by all tests in the process, so it is discarded first to see the
    // values of a newly made one.
    game::GameManager::discardForTests();
    game::GameManager& g = game::GameManager::Instance();
    EXPECT_FALSE(g.check || g.A || g.B || g.C || g.D || g.E || g.F || g.EggA || g.EggB || g.Anim);
    // Joining the integers with bitwise or gives 0 only if every one of them is 0.
    EXPECT_EQ(g.Pipe1 | g.Cake | g.cream | g.CountRay, 0);
    g.Cake = 3;
    g.EggB = true;
    EXPECT_EQ(&game::GameManager::Instance(), &g);
    EXPECT_EQ(game::GameManager::Instance().Cake, 3);
    EXPECT_TRUE(game::GameManager::Instance().EggB);
}

TEST_F(SceneSequence, GameStateSurvivesSceneLoads) {
    load(2);
    game::GameManager::Instance().Pipe1 = 7;
    // The scene change comes from the back key here, the way a player causes it, and not from a
    // direct load.
    pressBack();
    frames(2);
    ASSERT_EQ(engine.sceneIndex(), 1);
    EXPECT_EQ(game::GameManager::Instance().Pipe1, 7);
}

TEST_F(SceneSequence, BackKeyGoesExactlyOneSceneBackPerPressInScenesOneToFive) {
    for (int scene = 1; scene <= 5; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        load(scene);
        frames(3);
        ASSERT_EQ(engine.sceneIndex(), scene) << "no key, no move";
        pressBack();
        EXPECT_EQ(engine.sceneIndex(), scene - 1);
        // Thirty further frames would reveal a press that is still seen by the scene just loaded
        // and moves back a second time.
        frames(30);
        EXPECT_EQ(engine.sceneIndex(), scene - 1) << "one press moves once";

        load(scene);
        frames(1);
        // The key stays down for a second across the scene change, yet the new scene must wait for
        // a fresh press. From scene 1 the hold carries on into scene 0, where it must not request
        // a quit either.
        holdBack(1);
        EXPECT_EQ(engine.sceneIndex(), scene - 1) << "holding the key is still one press";
        EXPECT_FALSE(engine.app().quitRequested());
    }
}

TEST_F(SceneSequence, HoldingBackInTheDecorationSceneLoadsFrosting_AndStopsThere) {
    load(6);
    frames(2);
    // Held longer than in the test above, 1.5 s, and still worth only one move, from 6 to 5. The
    // separate press afterwards shows that the key is not left blocked.
    holdBack(1.5);
    frames(10);
    EXPECT_EQ(engine.sceneIndex(), 5);
    pressBack();
    EXPECT_EQ(engine.sceneIndex(), 4) << "the frosting scene reacts to a new press";
}

TEST_F(SceneSequence, ChoiceControllerMovesToFrostingAndBackToTheOven) {
    // Replaces scene 4 even where its file exists, so that nothing but Script4 can cause the
    // moves.
    standIn(4, R"({"objects": [{"name": "Holder", "components": [{"type": "Script4"}]}]})");
    load(4);
    frames(1);
    // Calls the controller's method by object, component and method name, without needing a button
    // in the scene.
    play("call Holder.Script4.next\n");
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), 5);

    load(4);
    frames(1);
    pressBack();
    EXPECT_EQ(engine.sceneIndex(), 3);
}

TEST_F(SceneSequence, EveryBuildIndexLoads) {
    for (int scene = 0; scene <= 6; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        load(scene);
        frames(2);
        EXPECT_EQ(engine.sceneIndex(), scene);
    }
}

TEST_F(SceneSequence, DontKeepsItsObjectAcrossLoads_OthersGo) {
    // Covers three cases: a kept root with a child, a kept child under a parent that is not kept,
    // and an object without Dont.
    standIn(2, R"({"objects": [
        {"name": "Kept", "components": [{"type": "Dont"}], "children": [{"name": "Inner"}]},
        {"name": "Parent", "children": [{"name": "KeptChild", "components": [{"type": "Dont"}]}]},
        {"name": "Plain"}]})");
    load(2);
    frames(1);
    // Holding the reference across the load lets the later comparison prove it is the same object
    // and not a new one of the same name.
    platform::ObjectRef kept = find("Kept");
    load(3);
    frames(1);
    EXPECT_EQ(find("Kept"), kept);
    EXPECT_TRUE(find("Inner")) << "children go with their kept object";
    EXPECT_TRUE(find("KeptChild")) << "a kept child becomes a root of its own";
    EXPECT_FALSE(find("Parent"));
    EXPECT_FALSE(find("Plain"));

    // The scene's text describes Kept and KeptChild again while the earlier ones are still alive,
    // so a count of 1 shows that no duplicates were made. Plain went with the first visit and is
    // simply made anew.
    load(2);
    frames(1);
    EXPECT_EQ(countNamed("Kept"), 1) << "a kept object is not made again";
    EXPECT_EQ(countNamed("KeptChild"), 1);
    EXPECT_EQ(countNamed("Plain"), 1);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
