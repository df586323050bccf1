// Cupcake choice on a small scene of templates and landing points: what each kind does at the press
// and on landing, which copies stay, Cake, the forward button, presses outside the area (x or y
// exactly 12 or -12), two characters in flight, refused variant numbers and the three events.
#include "toppings/ToppingScript.h"
#include "core/GameManager.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// Builds the scene as JSON text. The four rows hold 4, 2, 3 and 2 templates, which sets the valid
// variant numbers of each kind, and the templates stand at x = 40, away from the landing points.
// The collider lets a press reach the stage itself. Without GM2 the landing point of kind 3 is
// missing. Each optional piece carries its own comma, so the text stays valid JSON either way.
std::string choiceScene(bool stageCollider, bool withGM2 = true) {
    return std::string(R"js({"objects": [
  {"name": "Stage", "position": [3, 0, 0], "components": [
    {"type": "ToppingScript",
     "topping1": ["Templates/C0", "Templates/C1", "Templates/C2", "Templates/C3"],
     "topping2": ["Templates/T0", "Templates/T1"],
     "topping3": ["Templates/H0", "Templates/H1", "Templates/H2"],
     "topping4": ["Templates/P0", "Templates/P1"]})js") +
           (stageCollider ? R"js(, {"type": "BoxCollider", "size": [4, 4, 1]})js" : "") + R"js(]},
  {"name": "Templates", "position": [40, 0, 0], "children": [
    {"name": "C0"}, {"name": "C1"}, {"name": "C2"}, {"name": "C3"}, {"name": "T0"}, {"name": "T1"},
    {"name": "H0"}, {"name": "H1"}, {"name": "H2"}, {"name": "P0"}, {"name": "P1"}]},
  {"name": "ToppingParent"},
  {"name": "GM", "position": [3, -1, 0]},
  {"name": "GM1", "position": [3, 1, 0]},)js" +
           (withGM2 ? R"js({"name": "GM2", "position": [3, 0, 0]},)js" : "") + R"js(
  {"name": "GM3", "position": [3, -2, 0]},
  {"name": "Char", "scale": 0, "components": [{"type": "Sprite", "frame": "char-0", "frames": ["char-1", "char-2"]}]},
  {"name": "PA", "scale": 0, "components": [{"type": "Sprite", "frame": "pattern-0", "frames": ["pattern-1"]}]},
  {"name": "Panel (2)", "position": [-1000, 0, 0]},
  {"name": "Click", "components": [{"type": "SoundSource", "clip": "click"}]},
  {"name": "click", "components": [{"type": "SoundSource", "clip": "pop"}]},
  {"name": "P", "components": [{"type": "ParticleEffect"}, {"type": "SoundSource", "clip": "sparkle"}]},
  {"name": "particles22", "components": [{"type": "ParticleEffect"}]},
  {"name": "particles23", "components": [{"type": "ParticleEffect"}]},
  {"name": "P2", "components": [{"type": "SoundSource", "clip": "whoosh"}]},
  {"name": "Button", "scale": 0}
]
})js";
}

// Where the pointer rests when a variant button is released (the panel of the real scene).
constexpr Vec3 kButton{-6, 2, 0};
// Indexed by kind - 1, so kind 1 lands on GM at y = -1 and kind 3 on GM2 at y = 0. All four points
// share x = 3.
const std::array<const char*, 4> kLanding = {"GM", "GM1", "GM2", "GM3"};
// First letter of the template names of each kind, also indexed by kind - 1.
const std::array<const char*, 4> kCopy = {"C", "T", "H", "P"};

class Choice : public GameFixture {
  protected:
    explicit Choice(bool stageCollider = false, bool withGM2 = true) {
        // A value other than 0, set before the load, so that the reset at activation can be seen.
        game::GameManager::Instance().Cake = 5;
        standIn(4, choiceScene(stageCollider, withGM2));
        load(4);
        frames(1);
    }
    // Looked up again on each call, so it finds the present component even after a test has loaded
    // the scene a second time.
    game::ToppingScript& toppings() { return find("Stage")->get<game::ToppingScript>(); }
    // The selection of kind 1 to 4 as a variant button calls it, with the pointer on the button.
    void choose(int kind, int variant, Vec3 at = kButton) {
        // The tap has to come first: the selection uses the pointer's resting place both for the
        // area check and as the point where the copy is made.
        tap(at);
        select(kind, variant);
    }
    // Runs under the failure rule, as a button's binding does.
    void select(int kind, int variant) {
        // A failure inside the selection turns into an "error: ..." log line and the test goes on,
        // which the refused-variant and missing-GM2 tests depend on.
        engine.guard([&] {
            game::ToppingScript& t = toppings();
            switch (kind) {
            case 1:
                return t.ToppinSelect(variant);
            case 2:
                return t.TopToping(variant);
            case 3:
                return t.CharToping(variant);
            // Any number other than 1 to 3 ends here, so a mistaken kind selects a pattern instead
            // of failing.
            default:
                return t.PatternToping(variant);
            }
        });
    }
    // Gives the name a placed copy carries, for example kind 3 and variant 2 give "H2(Clone)".
    std::string copyName(int kind, int variant) {
        return std::string(kCopy[size_t(kind - 1)]) + std::to_string(variant) + "(Clone)";
    }
    int copies(int kind, int variant) { return countNamed(copyName(kind, variant)); }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    std::string frameOf(const char* name) { return find(name)->get<platform::Sprite>().frame(); }
    bool playing(const char* name) { return find(name)->get<platform::SoundSource>().isPlaying(); }
    bool effect(const char* name) { return find(name)->get<platform::ParticleEffect>().isPlaying(); }
};

// The panel starts at x = -1000, must be on its way after 1 s and must rest at -140 after 2 s. The
// empty log at the end shows that activation itself writes nothing, so later tests can compare
// whole logs.
TEST_F(Choice, ActivationResetsCakeAndSlidesThePanelIn) {
    EXPECT_EQ(game::GameManager::Instance().Cake, 0);
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_FALSE(toppings().armed(kind));
    runUntil(1.0);
    EXPECT_GT(find("Panel (2)")->transform().position().x, -1000);
    runUntil(2.0);
    EXPECT_FLOAT_EQ(find("Panel (2)")->transform().position().x, -140);
    EXPECT_TRUE(log().empty());
}

// What differs between the kinds when variant 1 is chosen. The press lines are compared as a whole
// list, so an extra line or another order fails too.
struct KindCase {
    int kind;
    std::vector<std::string> pressLines;
    const char* soundAtPress; // "Click" for the cupcake, "click" for the others
    bool copyStays;
};

class EachKind : public Choice, public ::testing::WithParamInterface<KindCase> {};

// Follows one copy along its timeline: made at the button, landed after 1 s, then either kept or
// removed after 2 s. The checks sit 0.05 s to either side of those moments, so they don't depend
// on the exact frame in which a step runs.
TEST_P(EachKind, CopyJumpsFromTheButtonOntoItsLandingPoint) {
    const KindCase& c = GetParam();
    const char* landing = kLanding[size_t(c.kind - 1)];
    double pressed = engine.time();
    choose(c.kind, 1);
    EXPECT_EQ(log(), c.pressLines);
    EXPECT_TRUE(playing(c.soundAtPress));
    EXPECT_FALSE(playing(std::string(c.soundAtPress) == "Click" ? "click" : "Click"));
    // Placing a copy disarms its kind; a kind that is still armed would be placed again by the
    // next handling inside the area.
    EXPECT_FALSE(toppings().armed(c.kind));
    platform::ObjectRef copy = find(copyName(c.kind, 1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().parent(), find("ToppingParent").get());
    EXPECT_NEAR(copy->transform().position().x, kButton.x, 1e-4) << "made on the pressed button";
    EXPECT_NEAR(copy->transform().position().y, kButton.y, 1e-4);

    runUntil(pressed + 1.05);
    Vec3 landed = copy->transform().position(), target = find(landing)->transform().position();
    EXPECT_NEAR(landed.x, target.x, 1e-4);
    EXPECT_NEAR(landed.y, target.y, 1e-4);
    // Cupcakes and tops land with the effect and sound of P and leave both holders hidden at scale
    // 0. Characters and patterns log "Delete" and show their choice on the holder instead, with
    // their own effects and sound.
    if (c.kind <= 2) {
        EXPECT_TRUE(effect("P"));
        EXPECT_TRUE(playing("P"));
        EXPECT_FALSE(logged("Delete"));
        EXPECT_EQ(scale("Char"), Vec3(0, 0, 0));
        EXPECT_EQ(scale("PA"), Vec3(0, 0, 0));
    } else {
        const char* holder = c.kind == 3 ? "Char" : "PA";
        EXPECT_TRUE(logged("Delete"));
        // Variant 1 was chosen, so the holder must have changed from the "-0" frame it starts with
        // to the "-1" frame.
        EXPECT_EQ(frameOf(holder), std::string(c.kind == 3 ? "char-1" : "pattern-1"));
        EXPECT_EQ(scale(holder), Vec3(1, 1, 1));
        EXPECT_TRUE(effect("particles22"));
        EXPECT_TRUE(effect("particles23"));
        EXPECT_TRUE(playing("P2"));
        EXPECT_FALSE(effect("P"));
    }
    runUntil(pressed + 1.95);
    // The reference turns false once its object is destroyed, so the same variable can be asked
    // before and after the 2 s mark.
    EXPECT_TRUE(copy);
    runUntil(pressed + 2.05);
    EXPECT_EQ(bool(copy), c.copyStays) << "kind-1 copies stay, the others go 2 s after the press";
    runUntil(pressed + 6);
    EXPECT_EQ(bool(copy), c.copyStays);
    EXPECT_FALSE(logged("DOne Sprite"));
    EXPECT_EQ(engine.log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachKind,
    ::testing::Values(
        KindCase{1, {"Started Bool", "Started Eating", "Started Toppings", "Cake=1"}, "Click", true},
        KindCase{2, {"Started Bool", "Started Eating", "Started Toppings"}, "click", false},
        KindCase{3, {"Started Bool", "Started Eating", "Started Toppings"}, "click", false},
        KindCase{4, {"Started Bool", "Started Eating", "Started Toppings"}, "click", false}));

// The second choice comes 0.5 s after the first, while the first cupcake is still in flight, so
// two flights of one kind overlap.
TEST_F(Choice, ASecondCupcakeLandsBesideTheFirstAndTakesCakeAtThePress) {
    choose(1, 3);
    EXPECT_EQ(game::GameManager::Instance().Cake, 3) << "set at the press, before the landing";
    run(0.5);
    choose(1, 0);
    EXPECT_EQ(game::GameManager::Instance().Cake, 0);
    // A new scene also starts with Cake at 0, so the logged lines are what show that both choices
    // set it.
    EXPECT_TRUE(logged("Cake=3"));
    EXPECT_TRUE(logged("Cake=0"));
    run(3);
    ASSERT_EQ(copies(1, 3), 1);
    ASSERT_EQ(copies(1, 0), 1);
    for (const char* name : {"C3(Clone)", "C0(Clone)"}) {
        // Only the height is compared with GM, because two cupcakes need not share the same x.
        EXPECT_NEAR(find(name)->transform().position().y, -1, 1e-4) << name << " rests on GM";
        EXPECT_EQ(find(name)->transform().parent(), find("ToppingParent").get());
    }
}

// The top, character and pattern are kept for the later scenes: each is recorded when its copy
// lands, from the number the holder shows; a cupcake choice touches none of them; a new visit
// starts from none.
TEST_F(Choice, LandedChoicesAreKeptInTheGameStateUntilTheSceneStartsAgain) {
    game::GameManager& g = game::GameManager::Instance();
    // -1 stands for no choice yet, since 0 is a valid variant number.
    EXPECT_EQ(g.chosenTop, -1);
    EXPECT_EQ(g.chosenFace, -1);
    EXPECT_EQ(g.chosenPattern, -1);
    double pressed = engine.time();
    choose(2, 1);
    choose(3, 2);
    choose(4, 0);
    choose(1, 3);
    EXPECT_EQ(g.chosenTop, -1) << "not before the landing";
    // At 0.9 s character 2 is still in flight. Choosing 1 now replaces the stored number, so the
    // landing at about 1 s records 1 and not 2. The second copy would land only at about 1.9 s,
    // after the checks below.
    runUntil(pressed + 0.9);
    choose(3, 1);
    runUntil(pressed + 1.1);
    EXPECT_EQ(g.chosenTop, 1);
    EXPECT_EQ(g.chosenFace, 1) << "the number when the landing runs, as the holder shows it";
    EXPECT_EQ(frameOf("Char"), "char-1");
    EXPECT_EQ(g.chosenPattern, 0);
    nlohmann::json state = dump()["game"];
    EXPECT_EQ(state["chosenTop"], 1);
    EXPECT_EQ(state["chosenFace"], 1);
    EXPECT_EQ(state["chosenPattern"], 0);
    EXPECT_EQ(state["allEaten"], false);
    // Loading the scene again has to clear all three choices, although the game state object
    // itself outlives the scene.
    load(4);
    frames(1);
    EXPECT_EQ(g.chosenTop, -1);
    EXPECT_EQ(g.chosenFace, -1);
    EXPECT_EQ(g.chosenPattern, -1);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// Character 0 is pressed at 0 s and character 2 at 0.5 s, so they land at about 1 s and 1.5 s.
// Each landing logs its own "Delete", but the stored number is already 2 at the first one, so
// "char-0" is never expected.
TEST_F(Choice, TwoCharactersWithinOneSecondBothShowTheSecondNumber) {
    double first = engine.time();
    choose(3, 0);
    runUntil(first + 0.5);
    choose(3, 2);
    EXPECT_EQ(copies(3, 0), 1);
    EXPECT_EQ(copies(3, 2), 1);
    runUntil(first + 1.05);
    EXPECT_EQ(logCount("Delete"), 1);
    EXPECT_EQ(frameOf("Char"), "char-2") << "the finishing step reads the number when it runs";
    runUntil(first + 1.6);
    EXPECT_EQ(logCount("Delete"), 2);
    EXPECT_EQ(frameOf("Char"), "char-2");
}

TEST_F(Choice, OnlyACupcakeOrATopGrowsTheForwardButton) {
    choose(3, 1);
    choose(4, 0);
    // Five seconds is well past the 3 s a top needs to bring up the button, so a late growth would
    // be noticed.
    run(5);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0)) << "characters and patterns never show it";
    double pressed = engine.time();
    choose(2, 0);
    // The button stays hidden for 2 s after the press and then grows for 1 s, so the checks look
    // just before the start, halfway and just after the end.
    runUntil(pressed + 1.95);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    runUntil(pressed + 2.5);
    EXPECT_GT(scale("Button").x, 0.1f);
    runUntil(pressed + 3.05);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
}

// The parameter is the world point where the pointer rests during the selections.
class OutsideArea : public Choice, public ::testing::WithParamInterface<Vec3> {};

TEST_P(OutsideArea, PlacesNothingAndKeepsEveryKindArmed) {
    int downs = 0;
    // Subscribed before the tap, so the final count of 2 also shows that the tap alone raises
    // nothing in this scene without a stage collider.
    toppings().ActionDownEvent.subscribe([&] { ++downs; });
    // The camera looks at the point, so the released button lies exactly there.
    engine.camera().position = {GetParam().x, GetParam().y, -10};
    tap(GetParam());
    // Checked with ASSERT because the rest of the test means nothing unless the pointer really
    // lies on the intended bound.
    ASSERT_NEAR(engine.pointerWorld().x, GetParam().x, 1e-4);
    ASSERT_NEAR(engine.pointerWorld().y, GetParam().y, 1e-4);
    // Shown again after the tap, so that finding it hidden below can only come from the
    // selections.
    engine.app().setCursorVisible(true);
    select(3, 1);
    select(4, 0);
    // Each selection arms its kind and logs "Started Bool", but the "Started Eating" and "Started
    // Toppings" lines of a placement must not follow.
    EXPECT_EQ(log(), (std::vector<std::string>{"Started Bool", "Started Bool"}));
    EXPECT_EQ(countNamed("H1(Clone)") + countNamed("P0(Clone)"), 0);
    EXPECT_TRUE(toppings().armed(3));
    EXPECT_TRUE(toppings().armed(4));
    EXPECT_FALSE(engine.app().cursorVisible());
    EXPECT_EQ(downs, 2) << "raised outside the area too";

    // The next handling inside the area places the waiting kinds with the new one, in kind order.
    engine.camera().position = {0, 0, -10};
    engine.log().clear();
    choose(2, 1);
    // One selection and one handling, then one "Started Toppings" for each of the three kinds
    // placed: 2, 3 and 4.
    EXPECT_EQ(log(), (std::vector<std::string>{"Started Bool", "Started Eating", "Started Toppings",
                                               "Started Toppings", "Started Toppings"}));
    EXPECT_EQ(copies(2, 1) + copies(3, 1) + copies(4, 0), 3);
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_FALSE(toppings().armed(kind));
}

// The first four points put one coordinate on a bound and keep the other at 0, so each side is
// shown to lie outside on its own. The last point is past the bound in x while y is well within
// it.
INSTANTIATE_TEST_SUITE_P(Bounds, OutsideArea,
                         ::testing::Values(Vec3{12, 0, 0}, Vec3{0, -12, 0}, Vec3{-12, 0, 0}, Vec3{0, 12, 0},
                                           Vec3{12.5f, 3, 0}));

// Counterpart of the bounds above: with both coordinates 0.01 short of 12 in size, the choice is
// placed.
TEST_F(Choice, JustInsideTheAreaPlaces) {
    engine.camera().position = {11.99f, -11.99f, -10};
    choose(3, 1, {11.99f, -11.99f, 0});
    EXPECT_EQ(copies(3, 1), 1);
}

TEST_F(Choice, AVariantOutsideItsRowIsRefusedAndBlocksNothing) {
    choose(3, 1);
    double pressed = engine.time();
    run(0.3);
    // Cleared while the first character is in flight, so the comparison below sees only the two
    // refusals. It finds no "Started Bool", which means a refusal comes before the kind is armed.
    engine.log().clear();
    choose(3, 3);
    choose(1, -1);
    EXPECT_EQ(log(),
              (std::vector<std::string>{
                  "error: CharToping(3): variant 3 is outside topping3, which holds 3 templates",
                  "error: ToppinSelect(-1): variant -1 is outside topping1, which holds 4 templates"}));
    EXPECT_FALSE(toppings().armed(3));
    EXPECT_FALSE(toppings().armed(1));
    EXPECT_EQ(toppings().variant(3), 1) << "the refused number is not stored";
    EXPECT_EQ(game::GameManager::Instance().Cake, 0);
    EXPECT_FALSE(playing("Click"));

    // A valid choice after the refusals still works and places only its own copy, because nothing
    // was left armed.
    choose(4, 1);
    EXPECT_EQ(copies(4, 1), 1);
    EXPECT_EQ(countNamed("H3(Clone)"), 0);
    runUntil(pressed + 1.05);
    EXPECT_EQ(frameOf("Char"), "char-1") << "the character in flight lands with its own number";
}

TEST_F(Choice, AFailedLandingLookupLeavesTheParentedCopyAndTheKindArmed) {
    // Replaces the scene the constructor loaded with one that has no GM2, the landing point of
    // characters.
    standIn(4, choiceScene(false, false));
    load(4);
    frames(1);
    choose(3, 2);
    EXPECT_TRUE(logged("error: no active object named \"GM2\""));
    // The order of steps shows here: the copy is made and parented first, then the landing point
    // is looked up, and the kind is disarmed only after that. A failed lookup therefore leaves
    // both the copy and the armed kind behind.
    ASSERT_EQ(copies(3, 2), 1);
    EXPECT_EQ(find("H2(Clone)")->transform().parent(), find("ToppingParent").get());
    EXPECT_TRUE(toppings().armed(3));
}

// The same scene with a collider on the stage, so a press there reaches the component without any
// variant button.
class StageCollider : public Choice {
  protected:
    StageCollider() : Choice(true) {}
};

TEST_F(StageCollider, APressWithNothingArmedOnlyLogsHidesTheCursorAndRaisesDown) {
    int downs = 0, moves = 0, ups = 0;
    game::ToppingScript& t = toppings();
    t.ActionDownEvent.subscribe([&] { ++downs; });
    // Adds 100 so that a subscriber still called after its removal would stand out as 101 instead
    // of 1.
    auto gone = t.ActionDownEvent.subscribe([&] { downs += 100; });
    t.ActionMoveEvent.subscribe([&] { ++moves; });
    t.ActionUpEvent.subscribe([&] { ++ups; });
    t.ActionDownEvent.unsubscribe(gone);
    press({3, 0.5f, 0});
    EXPECT_FALSE(engine.app().cursorVisible());
    drag({3.5f, 0.5f, 0});
    release();
    // No "Started Bool", because that line belongs to a selection and this press goes straight to
    // the handling.
    EXPECT_EQ(log(), std::vector<std::string>{"Started Eating"});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves + ups, 0) << "this component never raises them";
    EXPECT_EQ(find("ToppingParent")->transform().childCount(), 0);
}

TEST_F(StageCollider, APressOnTheStagePlacesAKindLeftArmedOutsideTheArea) {
    engine.camera().position = {12, 0, -10};
    // This tap at x = 12 misses the stage, so top 0 is armed by the selection below and stays
    // waiting.
    tap({12, 0, 0});
    select(2, 0);
    ASSERT_TRUE(toppings().armed(2));
    engine.camera().position = {0, 0, -10};
    press({3, 0.5f, 0});
    EXPECT_EQ(copies(2, 0), 1);
    // The copy starts at the later press, x = 3, and not at x = 12 where the kind was armed.
    EXPECT_NEAR(find("T0(Clone)")->transform().position().x, 3, 1e-4) << "made where the stage was pressed";
}

} // namespace
