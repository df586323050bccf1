// The piping bag's follow on small scenes: per-frame smoothing towards a still pointer without
// overshoot, the clamped speed, the forced depth, and FollowMouseA's cupcake-area test with its
// strict bounds that switches cover stamping on and never off.
#include "tools/FollowMouse.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"
#include "tools/FollowMouseA.h"
#include "tools/RaycastCheck50.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// The bag starts at z = 1, a depth neither follow component uses, so a forced depth is visible.
// The cupcake's collider and RaycastCheck50 both start disabled, so finding them enabled means the
// bag's component did it.
std::string bagScene(const std::string& component, double moveSpeed, bool enabled = true) {
    return R"({"objects": [
      {"name": "Pipe", "position": [0, 0, 1], "components": [{"type": ")" +
           component + R"(", "moveSpeed": )" + std::to_string(moveSpeed) + R"(, "enabled": )" +
           (enabled ? "true" : "false") + R"(}]},
      {"name": "CupCake1", "position": [0, -0.7, 0], "components": [
        {"type": "BoxCollider", "enabled": false, "size": [4, 3.6, 0.5]},
        {"type": "RaycastCheck50", "enabled": false}]},
      {"name": "DPM", "position": [30, 0, 0]}
    ]})";
}

class Follow : public GameFixture {
  protected:
    // The frame after loading is already a follow frame with the pointer up, so an enabled bag has
    // its forced depth before the test goes on.
    void start(const std::string& component, double moveSpeed, bool enabled = true) {
        standIn(2, bagScene(component, moveSpeed, enabled));
        load(2);
        frames(1);
    }
    Vec3 bag() { return find("Pipe")->transform().position(); }
    void putBag(Vec3 p) { find("Pipe")->transform().setPosition(p); }
    // Both parts must be on: enabling just the collider or just the component does not count as
    // stamping.
    bool stampingOn() {
        platform::Object& cake = *find("CupCake1");
        return cake.get<game::RaycastCheck50>().enabled() && cake.get<platform::Collider>().enabled();
    }
};

TEST_F(Follow, ApproachesAStillPointerByATenthOfTheRemainingDistanceAFrameWithoutOvershoot) {
    start("FollowMouse", 0.1);
    const Vec3 target{5, 2.5, 0};
    // The press runs the first follow frame, so the loop checks frame n before it drags for frame
    // n + 1.
    press(target);
    double previous = 0;
    for (int n = 1; n <= 300; ++n) {
        Vec3 p = bag();
        ASSERT_LE(p.x, target.x) << "frame " << n;
        ASSERT_LE(p.y, target.y) << "frame " << n;
        ASSERT_GE(p.x, previous) << "never moves back";
        ASSERT_EQ(p.z, game::FollowMouse::kDepth);
        // The exact curve is compared for 40 frames; after that the limits above still hold the
        // bag to no overshoot and no step back.
        if (n <= 40) {
            // The distance left shrinks to 0.9 of itself each frame: x is 0.5 after one frame and
            // 0.95 after two. The target's y is half its x, so y follows at half the value.
            double expected = 5 * (1 - std::pow(0.9, n));
            ASSERT_NEAR(p.x, expected, 1e-3) << "frame " << n;
            ASSERT_NEAR(p.y, expected / 2, 1e-3) << "frame " << n;
        }
        previous = p.x;
        drag(target);
    }
}

struct SpeedCase {
    float moveSpeed;
    float expectedX; // after one frame towards x = 4 from x = 0
};

class FollowSpeed : public Follow, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FollowSpeed, IsClampedToNoneOrAll) {
    start("FollowMouse", GetParam().moveSpeed);
    // One press is one follow frame, so the position afterwards is the clamped speed times the
    // distance. For 0.5 that is x = 2 and y = -1, which is why y is expected at x / -2.
    press({4, -2, 0});
    EXPECT_NEAR(bag().x, GetParam().expectedX, 1e-4);
    EXPECT_NEAR(bag().y, GetParam().expectedX / -2, 1e-4);
}

// 3.5 acts like 1 and lands on the target without passing it; -2 acts like 0 and does not drive
// the bag away.
INSTANTIATE_TEST_SUITE_P(Speeds, FollowSpeed,
                         ::testing::Values(SpeedCase{1, 4}, SpeedCase{3.5f, 4}, SpeedCase{0.5f, 2},
                                           SpeedCase{0, 0}, SpeedCase{-2, 0}));

TEST_F(Follow, ReleasedPointerLeavesTheBagWhereItIsButItsDepthIsStillForced) {
    for (const char* type : {"FollowMouse", "FollowMouseA"}) {
        SCOPED_TRACE(type);
        start(type, 0.1);
        // The two components force different depths, so the expected value depends on the type
        // under test.
        const float depth = std::string(type) == "FollowMouse" ? -4.0f : -6.0f;
        EXPECT_EQ(bag().z, depth) << "forced from the first frame, pointer up";
        press({3, 3, 0});
        frames(10);
        release();
        Vec3 left = bag();
        // Changes the depth alone. The frames that follow must restore it while x and y stay
        // exactly as they were at release.
        putBag({left.x, left.y, 7});
        frames(30);
        EXPECT_EQ(bag().x, left.x);
        EXPECT_EQ(bag().y, left.y);
        EXPECT_EQ(bag().z, depth);
    }
}

TEST_F(Follow, ADisabledBagStaysPut) {
    start("FollowMouse", 0.1, false);
    press({3, 3, 0});
    frames(30);
    // The z of 1 shows that a disabled component does not force the depth either.
    EXPECT_EQ(bag(), Vec3(0, 0, 1));
}

struct AreaCase {
    float x, y;
    bool inside;
};

class CupcakeArea : public Follow, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(CupcakeArea, StrictBoundsDecideWhetherStampingStarts) {
    start("FollowMouseA", 0); // a bag that does not move, so it can be put on the bounds exactly
    putBag({GetParam().x, GetParam().y, -6});
    // The pointer is held far outside the area, so the result can depend only on where the bag is.
    press({7, 4, 0});
    frames(2);
    EXPECT_EQ(stampingOn(), GetParam().inside);
}

// The pairs sit close to the upper limits: x = 2 is out and 1.999 in, y = 0.5 is out and 0.499 in.
// The first case is the plain middle.
INSTANTIATE_TEST_SUITE_P(Bounds, CupcakeArea,
                         ::testing::Values(AreaCase{0, 0, true}, AreaCase{2.0f, 0, false},
                                           AreaCase{1.999f, 0, true}, AreaCase{0, 0.5f, false},
                                           AreaCase{0, 0.499f, true}, AreaCase{-2.09f, -1.85f, true},
                                           AreaCase{-2.2f, 0, false}, AreaCase{0, -1.9f, false},
                                           // Compared as doubles: the float nearest -2.1 lies just above it.
                                           AreaCase{-2.1f, 0, true}, AreaCase{0, -1.854f, true}));

TEST_F(Follow, StampingNeedsTheHeldPointerAndIsNeverSwitchedOffByLeaving) {
    start("FollowMouseA", 0);
    putBag({0, 0, -6});
    frames(5);
    EXPECT_FALSE(stampingOn()) << "the area is only tested while the pointer is held";
    press({7, 4, 0});
    EXPECT_TRUE(stampingOn());
    // Moves the bag out while the pointer is still down, then lets go, so neither leaving nor
    // releasing may switch stamping off.
    putBag({6, 3, -6});
    frames(10);
    release();
    frames(10);
    EXPECT_TRUE(stampingOn());
}

TEST_F(Follow, ABagThatGlidesIntoTheAreaSwitchesStampingOnInTheFrameItArrives) {
    start("FollowMouseA", 0.1);
    // Starts outside in both x and y. With a tenth of the way covered each frame, x drops below 2
    // on the second frame, but y is still about 0.504 after the fifth and 0.403 after the sixth,
    // so y decides the arrival.
    putBag({2.4f, 1.2f, -6});
    press({0, -0.5f, 0});
    int frame = 0;
    // Each round first confirms that the bag was still outside while stamping was off. With the
    // check after the loop, this ties the switch to the very frame of arrival. The limit of 100
    // ends the loop if it never happens.
    while (!stampingOn() && frame < 100) {
        Vec3 before = bag();
        EXPECT_FALSE(game::FollowMouseA::overCupcake(before.x, before.y)) << "frame " << frame;
        drag({0, -0.5f, 0});
        ++frame;
    }
    ASSERT_TRUE(stampingOn());
    EXPECT_TRUE(game::FollowMouseA::overCupcake(bag().x, bag().y));
}

TEST_F(Follow, AMissingCupcakeStopsTheFrameBeforeTheDepthIsForced) {
    standIn(2, R"({"objects": [{"name": "Pipe", "position": [0, 0, 1],
                   "components": [{"type": "FollowMouseA", "moveSpeed": 1}]}]})");
    // No frame is run before the press: with the pointer up the cupcake is not looked up, the
    // depth would be forced, and the z of 1 expected below would be lost.
    load(2);
    press({1, 0, 0});
    EXPECT_TRUE(logged("error: no active object named \"CupCake1\""));
    // Speed 1 covers the whole distance in one frame, so x = 1 proves the move came before the
    // lookup, and z = 1 that forcing the depth comes after it.
    EXPECT_EQ(bag(), Vec3(1, 0, 1)) << "moved, then stopped at the lookup";
}

} // namespace
