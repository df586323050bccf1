// The cupcake choice scene from its real file: the opening, every variant button bound to a number
// its row holds, the choice of all four kinds with real taps on the buttons, and the script that
// plays the scene through to the frosting.
#include "core/GameManager.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"
#include "toppings/ToppingScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gametest::GameFixture;
using gametest::runScript;
using platform::Vec3;

// Loads the real choice scene with scene 5 ready to be entered by the forward button. The helpers
// look objects up at each call and use the result unchecked, so the name must exist in the scene.
class ChoiceScene : public GameFixture {
  protected:
    ChoiceScene() {
        standInWhenMissing(5, R"({"objects": [{"name": "Frosting"}]})");
        // Set to something other than 0 before loading, so that the 0 expected after the first
        // frame can only come from the scene resetting it.
        game::GameManager::Instance().Cake = 3;
        load(4);
    }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    std::string frameOf(const char* name) { return find(name)->get<platform::Sprite>().frame(); }
    int copiesUnderParent() { return find("ToppingParent")->transform().childCount(); }
};

TEST_F(ChoiceScene, OpensWithCakeAtZeroAndThePanelSlidingIn) {
    frames(1);
    EXPECT_EQ(game::GameManager::Instance().Cake, 0);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Char"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("PA"), Vec3(0, 0, 0));
    runUntil(2.0);
    EXPECT_FLOAT_EQ(find("Panel (2)")->transform().localPosition().x, -140);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(ChoiceScene, EveryVariantButtonPlacesACopyOfItsRow) {
    runUntil(2.1);
    std::vector<std::string> buttons;
    for (platform::Object* child : find("Panel (2)")->transform().children())
        if (child->tryGet<platform::Button>()) buttons.push_back(child->name());
    // Stops here on a wrong count, because an empty list would let the loop below pass without a
    // single click.
    ASSERT_EQ(buttons.size(), 24u) << "six cupcakes, tops, characters and patterns";
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        // Cleared for each button, so the one start expected below belongs to this click and not
        // to an earlier one.
        engine.log().clear();
        play("click " + name + "\nwait 0.2\n");
        EXPECT_EQ(logCount("Started Toppings"), 1);
        EXPECT_EQ(engine.log().errorCount(), 0);
    }
    // Gives the last copies time to land. Of the 24 copies made, 18 must have been removed by
    // then.
    run(3);
    EXPECT_EQ(copiesUnderParent(), 6) << "only the six cupcakes stay";
    EXPECT_EQ(engine.log().errorCount(), 0) << "every landing shows a frame its holder knows";
}

TEST_F(ChoiceScene, TappingTheFourKindsBuildsTheCupcakeAndShowsTheForwardButton) {
    std::string script = runScript("choice.script");
    // Cuts the script just before the forward button is clicked, so the built cupcake can be
    // inspected while scene 4 is still loaded.
    play(script.substr(0, script.find("click Button")));
    EXPECT_EQ(engine.sceneIndex(), 4);
    EXPECT_EQ(game::GameManager::Instance().Cake, 2);
    EXPECT_EQ(frameOf("Char"), "char-0");
    EXPECT_EQ(scale("Char"), Vec3(1, 1, 1));
    EXPECT_EQ(frameOf("PA"), "pattern-2");
    EXPECT_EQ(scale("PA"), Vec3(1, 1, 1));
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
    // Asserted rather than expected, since front() on an empty list below would be undefined.
    ASSERT_EQ(copiesUnderParent(), 1) << "the cupcake's copy stays, the others are gone";
    platform::Object& cupcake = *find("ToppingParent")->transform().children().front();
    EXPECT_EQ(cupcake.name(), "Cupcake2(Clone)");
    EXPECT_NEAR(cupcake.transform().position().x, find("GM")->transform().position().x, 1e-4);
    EXPECT_NEAR(cupcake.transform().position().y, find("GM")->transform().position().y, 1e-4);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(ChoiceScene, TheScriptPlaysTheSceneThroughToTheFrosting) {
    play(runScript("choice.script"));
    EXPECT_EQ(engine.sceneIndex(), 5);
    EXPECT_TRUE(logged("Cake=2"));
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
