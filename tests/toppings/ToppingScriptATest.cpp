// Face toppings on a small scene of holders and templates: the finish button after all four kinds in
// any order, copies living 2 s, holders showing the latest landing, spinning horns, presses outside
// the area, refused variant numbers and the repeated completion line.
#include "toppings/ToppingScriptA.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/KeyframeAnimator.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// Each kind has two templates, so 0 and 1 are the valid variants. The templates sit under an
// inactive parent, and the copies go under ToppingParent. The holders start at scale 0 at four
// different heights, so a landing on the wrong one shows in y. Only Eye and Kan carry an animator,
// disabled until their topping lands.
constexpr const char* kScene = R"({"objects": [
  {"name": "Toppings", "components": [{"type": "ToppingScriptA",
    "topping1": ["Templates/H0", "Templates/H1"], "topping2": ["Templates/D0", "Templates/D1"],
    "topping3": ["Templates/E0", "Templates/E1"], "topping4": ["Templates/K0", "Templates/K1"]}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "H0"}, {"name": "H1"}, {"name": "D0"}, {"name": "D1"},
    {"name": "E0"}, {"name": "E1"}, {"name": "K0"}, {"name": "K1"}]},
  {"name": "ToppingParent"},
  {"name": "Singh1", "position": [0, 3], "scale": 0,
   "components": [{"type": "Sprite", "frame": "Horn-0", "frames": ["Horn-1"]}]},
  {"name": "Cr", "position": [0, 2], "scale": 0,
   "components": [{"type": "Sprite", "frame": "Decor-0", "frames": ["Decor-1"]}]},
  {"name": "Eye", "position": [0, 1], "scale": 0,
   "components": [{"type": "Sprite", "frame": "Eyes-0", "frames": ["Eyes-1"]},
                  {"type": "KeyframeAnimator", "enabled": false, "clip": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 5]]}}]},
  {"name": "Kan", "position": [0, 0], "scale": 0,
   "components": [{"type": "Sprite", "frame": "Ear-0", "frames": ["Ear-1"]},
                  {"type": "KeyframeAnimator", "enabled": false, "clip": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 5]]}}]},
  {"name": "P", "components": [{"type": "ParticleEffect"}, {"type": "SoundSource", "clip": "sparkle"}]},
  {"name": "Click", "components": [{"type": "SoundSource", "clip": "pop"}]},
  {"name": "Button", "scale": 0},
  {"name": "particles22", "components": [{"type": "ParticleEffect"}]},
  {"name": "particles23", "components": [{"type": "ParticleEffect"}]},
  {"name": "P2", "components": [{"type": "SoundSource", "clip": "whoosh"}]}
]})";

// Where the pointer rests when a variant button is released (the panel of the real scene).
constexpr Vec3 kButton{7, 1, 0};

// The three arrays are indexed by kind - 1: the holder, the prefix of its sprite frames and the
// first letter of its templates.
const std::array<const char*, 4> kHolders = {"Singh1", "Cr", "Eye", "Kan"};
const std::array<const char*, 4> kFramePrefix = {"Horn-", "Decor-", "Eyes-", "Ear-"};
const std::array<const char*, 4> kCopyName = {"H", "D", "E", "K"};

class FaceToppings : public GameFixture {
  protected:
    FaceToppings() {
        standIn(6, kScene);
        load(6);
        frames(1);
    }
    game::ToppingScriptA& toppings() { return find("Toppings")->get<game::ToppingScriptA>(); }
    // The selection of kind 1 to 4 as its variant button calls it, with the pointer on the button.
    void choose(int kind, int variant, Vec3 at = kButton) {
        // The tap must come first, because the selection reads where the pointer is, both to
        // decide whether the press lies inside the area and to place the copy.
        tap(at);
        game::ToppingScriptA& t = toppings();
        switch (kind) {
        case 1:
            return t.ToppinSelect(variant);
        case 2:
            return t.CreamToping(variant);
        case 3:
            return t.EyeToping(variant);
        default:
            return t.EarToping(variant);
        }
    }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    std::string frameOf(const char* name) { return find(name)->get<platform::Sprite>().frame(); }
    // Builds the name a copy gets, such as "H1(Clone)" for kind 1, variant 1. The templates lack
    // the suffix and are not counted.
    int copies(int kind, int variant) {
        return countNamed(std::string(kCopyName[size_t(kind - 1)]) + std::to_string(variant) + "(Clone)");
    }
};

TEST_F(FaceToppings, ActivationClearsTheFlagsAndArmsNothing) {
    for (int kind = 1; kind <= 4; ++kind) {
        EXPECT_FALSE(toppings().landed(kind));
        EXPECT_FALSE(toppings().armed(kind));
    }
    // Clearing the flags must not write any line, since later tests compare the whole log.
    EXPECT_TRUE(log().empty());
}

TEST_F(FaceToppings, EachKindLandsOnItsHolderWhichShowsTheVariantAtFullSize) {
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        const char* holder = kHolders[size_t(kind - 1)];
        // The four kinds run one after another in the same scene. Clearing the log keeps the exact
        // comparison below, and the "Delete" check, to the present kind.
        engine.log().clear();
        // Taken before the tap, because the tap itself uses up game time.
        double pressed = engine.time();
        choose(kind, 1);
        EXPECT_EQ(log(), (std::vector<std::string>{"Started Bool", "Started Eating", "Started Toppings"}));
        EXPECT_TRUE(find("Click")->get<platform::SoundSource>().isPlaying()) << "every kind clicks";
        // A press inside the area places the copy during the selection call and uses up the arming
        // at once.
        EXPECT_FALSE(toppings().armed(kind));
        ASSERT_EQ(copies(kind, 1), 1);
        platform::ObjectRef copy = find(std::string(kCopyName[size_t(kind - 1)]) + "1(Clone)");
        EXPECT_EQ(copy->transform().parent(), find("ToppingParent").get());
        EXPECT_NEAR(copy->transform().position().x, kButton.x, 1e-4) << "made on the pressed button";

        // The two moments bracket the landing at 1 s. Until then the holder stays invisible, and
        // the landing sets its frame and its size together.
        runUntil(pressed + 0.95);
        EXPECT_EQ(scale(holder), Vec3(0, 0, 0));
        EXPECT_FALSE(logged("Delete"));
        runUntil(pressed + 1.05);
        EXPECT_TRUE(logged("Delete"));
        EXPECT_TRUE(toppings().landed(kind));
        EXPECT_EQ(frameOf(holder), std::string(kFramePrefix[size_t(kind - 1)]) + "1");
        EXPECT_EQ(scale(holder), Vec3(1, 1, 1));
        Vec3 landed = copy->transform().position(), target = find(holder)->transform().position();
        // Only x and y are compared, so the copy may rest at another depth than the holder.
        EXPECT_NEAR(landed.x, target.x, 1e-4);
        EXPECT_NEAR(landed.y, target.y, 1e-4);
        EXPECT_TRUE(find("P")->get<platform::ParticleEffect>().isPlaying());
        EXPECT_TRUE(find("P")->get<platform::SoundSource>().isPlaying());
        // Horn and cream holders have no animator, so tryGet returns null for them and the check
        // is skipped.
        if (auto* animator = find(holder)->tryGet<platform::KeyframeAnimator>()) {
            EXPECT_TRUE(animator->enabled()) << "eyes and ears start their animation";
        }
    }
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// Orders of the four kinds, each kind last in one of them.
class FinishButtonOrder : public FaceToppings, public ::testing::WithParamInterface<std::array<int, 4>> {};

TEST_P(FinishButtonOrder, GrowsOnlyAfterTheLastOfTheFourKindsHasLanded) {
    double lastPress = 0;
    for (int kind : GetParam()) {
        lastPress = engine.time();
        choose(kind, 0);
        // The gap keeps the landings in the order of the presses, 0.3 s or more apart, so the
        // earlier three are down by the time the last one is due.
        run(0.3);
    }
    // The last copy is still in the air here, so the other three landings must not have written
    // the completion line.
    runUntil(lastPress + 0.95);
    EXPECT_FALSE(logged("DOne Sprite"));
    runUntil(lastPress + 1.05);
    EXPECT_EQ(logCount("DOne Sprite"), 1) << "written by the last landing only";
    runUntil(lastPress + 1.95);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0)) << "waits 1 s after the landing";
    // Half a second into the growth the button is neither hidden nor full: 1 s of flight and 1 s
    // of waiting are over, and the growth takes about one more.
    runUntil(lastPress + 2.5);
    EXPECT_GT(scale("Button").x, 0.1f);
    runUntil(lastPress + 3.05);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, FinishButtonOrder,
                         ::testing::Values(std::array{1, 2, 3, 4}, std::array{4, 3, 2, 1},
                                           std::array{2, 4, 1, 3}, std::array{3, 1, 4, 2}));

TEST_F(FaceToppings, ThreeKindsChosenOverAndOverNeverShowTheButton) {
    // Kind 3 is left out. Nine landings of the other three, with the variants alternating 0, 1, 0,
    // show that repeats do not stand in for the missing kind.
    for (int round = 0; round < 3; ++round)
        for (int kind : {1, 2, 4}) {
            choose(kind, round % 2);
            run(0.2);
        }
    // Long enough for the last copies to land and for a wrongly started button to have grown.
    run(5);
    EXPECT_FALSE(logged("DOne Sprite"));
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
}

TEST_F(FaceToppings, EveryCopyGoesTwoSecondsAfterItsOwnPress) {
    double first = engine.time();
    choose(1, 0);
    run(0.5);
    double second = engine.time();
    // The same variant again, so both copies share a name and only their number shows which has
    // gone.
    choose(1, 0);
    choose(3, 1);
    runUntil(first + 1.95);
    EXPECT_EQ(copies(1, 0), 2);
    runUntil(first + 2.05);
    EXPECT_EQ(copies(1, 0), 1) << "the first horn copy is gone, the second rests on the holder";
    EXPECT_EQ(copies(3, 1), 1);
    // Measured from before the second press. The extra 0.1 s covers the third choice, which came a
    // tap later.
    runUntil(second + 2.1);
    EXPECT_EQ(copies(1, 0), 0);
    EXPECT_EQ(copies(3, 1), 0) << "eyes go too";
    EXPECT_EQ(find("ToppingParent")->transform().childCount(), 0);
}

TEST_F(FaceToppings, TwoHornChoicesWithinASecondBothShowTheSecondNumber) {
    double first = engine.time();
    choose(1, 0);
    // The second choice comes while the first copy is still in the air, so two landings are
    // pending for the same holder.
    run(0.4);
    choose(1, 1);
    EXPECT_EQ(copies(1, 0), 1);
    EXPECT_EQ(copies(1, 1), 1);
    runUntil(first + 1.05);
    EXPECT_EQ(logCount("Delete"), 1);
    // The copy that lands here is variant 0, yet the holder shows 1: the number is kept per kind,
    // not per copy, and the second choice has already replaced it.
    EXPECT_EQ(frameOf("Singh1"), "Horn-1") << "the landing reads the number when it runs";
    // Carries on past the second landing, due about 1.4 s after the first press.
    run(0.5);
    EXPECT_EQ(logCount("Delete"), 2);
    EXPECT_EQ(frameOf("Singh1"), "Horn-1");
    choose(1, 0);
    run(1.1);
    EXPECT_EQ(frameOf("Singh1"), "Horn-0") << "the holder keeps the latest landing";
}

TEST_F(FaceToppings, ChoosingEyesAgainAfterTheFinishRepeatsTheLineAndKeepsTheButton) {
    for (int kind : {1, 2, 3, 4})
        choose(kind, 0);
    // Flight, wait and growth take about 1 s each, so after 3.1 s the button has finished growing.
    run(3.1);
    ASSERT_EQ(scale("Button"), Vec3(1, 1, 1));
    choose(3, 1);
    run(1.05);
    EXPECT_EQ(frameOf("Eye"), "Eyes-1");
    // The landed flags stay set, so with all four still true another landing completes again and
    // writes the line a second time.
    EXPECT_EQ(logCount("DOne Sprite"), 2);
    // Gives the repeated growth time to run, so a button that started over from 0 or ended at
    // another size would be noticed.
    run(2);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
}

TEST_F(FaceToppings, HornCopiesSpinThreeHundredAndSixtyTurnsBackwardsWhileTheyJump) {
    double pressed = engine.time();
    choose(1, 0);
    choose(2, 0);
    platform::ObjectRef horn = find("H0(Clone)"), cream = find("D0(Clone)");
    runUntil(pressed + 0.5);
    EXPECT_NE(horn->transform().euler().z, 0.0f) << "turning";
    // Past the landing at 1 s but before the copy is removed at 2 s, so the finished turn can
    // still be read from it.
    runUntil(pressed + 1.5);
    // 360 turns of 360 degrees make -129600. The angle is read back as the running total, not
    // wrapped into one turn.
    EXPECT_NEAR(horn->transform().euler().z, -360.0f * 360.0f, 0.5f);
    EXPECT_EQ(cream->transform().euler().z, 0.0f) << "only horns spin";
}

TEST_F(FaceToppings, PressOutsideTheAreaKeepsTheKindArmedUntilAPressInside) {
    // x = 12 is already outside, while the 11.9 used further down is inside. The choice arms the
    // kind and writes its line, but no placing lines follow.
    choose(3, 1, {12, 0, 0});
    EXPECT_EQ(log(), std::vector<std::string>{"Started Bool"});
    EXPECT_TRUE(toppings().armed(3));
    EXPECT_EQ(copies(3, 1), 0);
    EXPECT_FALSE(engine.app().cursorVisible()) << "hidden inside the area or not";
    tap({-11.9f, 11.9f, 0});
    // Places without a new selection, so the copy can only come from the arming that the first
    // press left behind, including its variant 1.
    toppings().PlaceToppings();
    EXPECT_EQ(copies(3, 1), 1);
    EXPECT_FALSE(toppings().armed(3));
    run(1.1);
    EXPECT_EQ(frameOf("Eye"), "Eyes-1");
}

TEST_F(FaceToppings, PressWithNothingArmedPlacesNothing) {
    tap({1, 1, 0});
    toppings().PlaceToppings();
    // The first placing line is written even when nothing is armed; "Started Toppings" does not
    // appear because no copy is made.
    EXPECT_EQ(log(), std::vector<std::string>{"Started Eating"});
    EXPECT_EQ(find("ToppingParent")->transform().childCount(), 0);
}

TEST_F(FaceToppings, VariantOutsideItsRowIsRefusedAndOtherKindsGoOn) {
    // The rows hold two templates, so 2 is the first number past the end.
    choose(4, 2);
    ASSERT_EQ(engine.log().errorCount(), 1);
    // The error line names both the refused call with its number and the row it missed, so a wrong
    // scene setting can be found from the log.
    EXPECT_NE(log().back().find("EarToping(2)"), std::string::npos) << log().back();
    EXPECT_NE(log().back().find("topping4"), std::string::npos) << log().back();
    // The number is checked before anything is armed, so a later press cannot place a copy from
    // the refused choice.
    EXPECT_FALSE(toppings().armed(4));
    EXPECT_FALSE(logged("Started Bool"));
    choose(2, 1);
    EXPECT_EQ(copies(2, 1), 1);
    EXPECT_EQ(copies(4, 0) + copies(4, 1), 0);
}

TEST_F(FaceToppings, CreaPlaysBothEffectsAndTheSound) {
    // Called directly, without a topping chosen, to show that the effects do not depend on any
    // landing.
    toppings().crea();
    EXPECT_TRUE(find("particles22")->get<platform::ParticleEffect>().isPlaying());
    EXPECT_TRUE(find("particles23")->get<platform::ParticleEffect>().isPlaying());
    EXPECT_TRUE(find("P2")->get<platform::SoundSource>().isPlaying());
}

} // namespace
