// Eating on a small scene: the bounds of the eating box, bites under "Container" at the tapped
// point, one bite per EatScript on "Bg", the log line and sound of every tap, and "EatAgain"
// popping in six seconds after the first bite.
#include "eating/EatRect.h"
#include "eating/EatScript.h"
#include "platform/media/Sound.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// The collider on "Bg" reaches 10 units to each side and 6 up and down, well past the eating box,
// so a tap that must not bite still lands on "Bg" and gets its log line and sound. The 0.7 scale
// of "DepthMask" serves as a mark: a bite with that scale was copied from it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Bg", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [20, 12, 0.2]}]},
  {"name": "Container"},
  {"name": "DepthMask", "position": [0, -40, 0], "scale": 0.7},
  {"name": "EatAgain", "scale": 0},
  {"name": "Eat", "components": [{"type": "SoundSource", "clip": "bite-1"}]}
]})";

class Eating : public GameFixture {
  protected:
    Eating() {
        standIn(6, kScene);
        load(6);
        frames(1);
    }
    // One more pair of eating components on "Bg", as the decoration controller adds them.
    void addPair() {
        platform::Object& bg = *find("Bg");
        bg.add<game::EatRect>();
        bg.add<game::EatScript>();
    }
    std::vector<platform::Object*> bites() { return find("Container")->transform().children(); }
    // A tap at the screen pixel whose world point is exactly (x, y): the bounds are strict, so a
    // point one rounding step inside would bite.
    void tapExactly(float x, float y) {
        // Projecting to the screen and back can round to a neighbouring float, so the pixel found
        // here is only the starting point of a search.
        const platform::Camera& camera = engine.camera();
        Vec3 s = camera.worldToScreen({x, y, 0});
        // Steps outwards one representable float at a time, up and down together, until a pixel
        // unprojects to exactly the wanted coordinate. The search ends a whole pixel away and then
        // fails the test, rather than tapping somewhere slightly off.
        auto solve = [&](float pixel, float want, int axis) {
            for (float up = pixel, down = pixel; up - pixel < 1;
                 up = std::nextafter(up, 1e9f), down = std::nextafter(down, -1e9f)) {
                // The same number goes in for both pixel axes and just one world axis is read
                // back, which works while each world axis depends on its own pixel axis alone.
                if (camera.screenToWorld({up, up, 0})[axis] == want) return up;
                if (camera.screenToWorld({down, down, 0})[axis] == want) return down;
            }
            ADD_FAILURE() << "no pixel maps exactly to " << want;
            return pixel;
        };
        // The input is built by hand because the fixture's tap takes a world point, and converting
        // that again would lose the exact pixel.
        platform::Input in = engine.input();
        in.x = solve(s.x, x, 0), in.y = solve(s.y, y, 1);
        in = in.next(true, false);
        engine.tick(in);
        in = in.next(false, false);
        engine.tick(in);
    }
    Vec3 eatAgain() { return find("EatAgain")->transform().localScale(); }
};

// The expected box runs from -4.5 to 4.5 across and from -2.8 to 2.5 upwards, edges excluded: x =
// 4.25 bites and x = 4.5 does not. It is not symmetric in y, so top and bottom need cases of their
// own.
struct BoxCase {
    const char* name;
    float x, y;
    bool bites;
};

class EatingBox : public Eating, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(EatingBox, OnlyPointsStrictlyInsideTheBoxAreBitten) {
    const BoxCase& c = GetParam();
    addPair();
    frames(1);
    tapExactly(c.x, c.y);
    EXPECT_EQ(log(), std::vector<std::string>{"EatScript Here"}) << "every tap logs";
    EXPECT_TRUE(find("Eat")->get<platform::SoundSource>().isPlaying()) << "every tap sounds";
    const auto& script = find("Bg")->get<game::EatScript>();
    EXPECT_EQ(script.biteMaker().xay, c.x) << "kept before the bounds test";
    EXPECT_EQ(script.biteMaker().yay, c.y);
    ASSERT_EQ(bites().size(), c.bites ? 1u : 0u);
    if (c.bites) {
        Vec3 at = bites()[0]->transform().position();
        EXPECT_EQ(at, Vec3(c.x, c.y, 0));
        EXPECT_EQ(bites()[0]->transform().localScale(), Vec3(0.7f, 0.7f, 0.7f)) << "a copy of the template";
    }
    // Seven seconds is longer than the six that "EatAgain" takes to appear, so a scale still at
    // zero means that no tween was started at all.
    run(7);
    EXPECT_EQ(eatAgain(), c.bites ? Vec3(0.5f, 0.5f, 0.5f) : Vec3(0, 0, 0)) << "no bite, no tween";
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, EatingBox,
    ::testing::Values(BoxCase{"Centre", 0, 0, true}, BoxCase{"NearTheRightEdge", 4.25f, 0, true},
                      BoxCase{"NearTheBottom", 0, -2.75f, true}, BoxCase{"RightEdge", 4.5f, 0, false},
                      BoxCase{"LeftEdge", -4.5f, 0, false}, BoxCase{"TopEdge", 0, 2.5f, false},
                      BoxCase{"BottomEdge", 0, -2.8f, false}, BoxCase{"FarOutside", 7, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each EatScript answers the same press for itself, so the number of pairs on "Bg" multiplies both
// the log lines and the bites.
TEST_F(Eating, ThreePairsMakeThreeBitesAtOnePointWithALineAndSoundEach) {
    for (int i = 0; i < 3; ++i)
        addPair();
    frames(1);
    tap({1, -1, 0});
    EXPECT_EQ(logCount("EatScript Here"), 3);
    ASSERT_EQ(bites().size(), 3u);
    for (platform::Object* b : bites()) {
        EXPECT_NEAR(b->transform().position().x, 1, 1e-4);
        EXPECT_NEAR(b->transform().position().y, -1, 1e-4);
    }
}

TEST_F(Eating, TheSamePointTwiceMakesTwoBitesThere) {
    addPair();
    frames(1);
    tap({-2, 1, 0});
    tap({-2, 1, 0});
    EXPECT_EQ(bites().size(), 2u);
}

// The checks bracket the tween: still zero at 4.95 s, growing at 5.5 s and complete at 6.05 s. The
// bite made two seconds later has its own tween due at about 7 to 8 s, and the last wait runs past
// it to show that the size ends at one half again.
TEST_F(Eating, EatAgainReachesHalfSizeSixSecondsAfterTheFirstBiteAndStays) {
    addPair();
    frames(1);
    double first = engine.time();
    tap({0, 0, 0});
    run(2);
    tap({1, 1, 0}); // a later bite starts another tween to the same size
    runUntil(first + 4.95);
    EXPECT_EQ(eatAgain(), Vec3(0, 0, 0));
    runUntil(first + 5.5);
    EXPECT_GT(eatAgain().x, 0.05f);
    runUntil(first + 6.05);
    EXPECT_EQ(eatAgain(), Vec3(0.5f, 0.5f, 0.5f));
    run(10);
    EXPECT_EQ(eatAgain(), Vec3(0.5f, 0.5f, 0.5f));
}

TEST_F(Eating, TapHidesTheCursorUntilItIsReleased) {
    addPair();
    frames(1);
    press({0, 0, 0});
    EXPECT_FALSE(engine.app().cursorVisible());
    release();
    EXPECT_TRUE(engine.app().cursorVisible());
}

TEST_F(Eating, ActionDownIsRaisedAfterEachBite) {
    addPair();
    frames(1);
    auto& script = find("Bg")->get<game::EatScript>();
    std::vector<size_t> bitesSeen;
    // The handler counts the bites at the moment of the event, so 1 and then 2 show that the new
    // bite is already in place when it is raised. The third tap comes after the unsubscribe and
    // must add no entry.
    auto token = script.ActionDownEvent.subscribe([&] { bitesSeen.push_back(bites().size()); });
    tap({0, 0, 0});
    tap({0.5f, 0, 0});
    script.ActionDownEvent.unsubscribe(token);
    tap({1, 0, 0});
    EXPECT_EQ(bitesSeen, (std::vector<size_t>{1, 2}));
}

TEST_F(Eating, MissingContainerStopsTheBiteAfterTheLogAndSound) {
    // With "Container" gone, bites() must not be called here, since it dereferences the result of
    // find; the test counts the clones by name instead.
    engine.destroy(find("Container"));
    addPair();
    frames(1);
    tap({0, 0, 0});
    EXPECT_TRUE(logged("EatScript Here"));
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_EQ(countNamed("DepthMask(Clone)"), 0);
    run(7);
    EXPECT_EQ(eatAgain(), Vec3(0, 0, 0));
}

TEST(EatRect, AttachedToNothingItStillBitesThroughTheRunningEngine) {
    // The bite maker an EatScript owns is never attached to an object.
    platform::Engine engine;
    // Makes this engine the current one, through which an unattached EatRect can look up the three
    // objects by name.
    platform::Engine::Scope current(engine);
    engine.create("Container");
    engine.create("DepthMask");
    engine.create("EatAgain");
    game::EatRect bites;
    bites.AddMask(1, 2);
    EXPECT_EQ(engine.find("Container")->transform().childCount(), 1);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
