// Stirring with the spoon in the real kitchen: the box that holds it, the mixing clip that plays
// only while the spoon moves and resumes where it paused, the release, and the end of the clip that
// sends the spoon away and brings the forward button.
#include "batter/BatterFixture.h"

#include "core/GameManager.h"

#include "platform/media/Particles.h"
#include "platform/motion/KeyframeAnimator.h"

#include <cmath>

namespace {

using battertest::BatterFixture;
using battertest::KitchenFixture;
using game::GameManager;
using platform::SpriteAnimator;
using platform::Vec3;

// Frames of play in the mixing clip: 8 frames at 3 a second.
constexpr int kClipFrames = 160;

class Mixing : public KitchenFixture {
  protected:
    // As eggtask's slide leaves it: in the bowl, with its transform-changed flag raised.
    void spoonIn() { find("Spoon")->transform().setPosition({0.77f, -0.2f, 0}); }
    SpriteAnimator& mixing() { return find("PlateA")->get<SpriteAnimator>(); }
    // The wobble is read from whether the plate's keyframe animator is enabled, separately from
    // the mixing clip, because the plate wobbles on while the clip is paused.
    bool wobbling() { return find("PlateA")->get<platform::KeyframeAnimator>().enabled(); }
    // Moves the held spoon to a new place inside the box every frame.
    void stir(int frames) {
        for (int i = 0; i < frames; ++i, ++turn_) {
            // The places lie on an ellipse with x from -0.5 to 0.7 and y from -0.5 to 0.1, inside
            // the spoon's box. Outside it the spoon would be held at an edge and could stand
            // still, and a still frame pauses the clip.
            float a = float(turn_) * 0.3f;
            moveHeld({0.1f + 0.6f * std::cos(a), -0.2f + 0.3f * std::sin(a), 0}, 1);
        }
    }

  private:
    // Kept between calls so that a later stir goes on round the ellipse; starting over could
    // repeat the spoon's present place and count as no movement.
    int turn_ = 0;
};

TEST_F(Mixing, TheFirstFrameStartsTheClipAndClearsTheBowlEvenBeforeThePointerMoves) {
    spoonIn();
    // Gives some contents a visible size first, so that finding them at 0 later shows they were
    // cleared.
    for (const char* content : {"milk", "Ch", "Anda"})
        find(content)->transform().setLocalScale({1, 1, 1});
    grab("Spoon");
    EXPECT_FALSE(mixing().isPlaying()) << "the press frame is not a drag frame";
    holdStill(1);
    EXPECT_TRUE(mixing().isPlaying());
    EXPECT_EQ(frame("PlateA"), "Mix-1");
    EXPECT_EQ(frame("Spoon"), "Spoon-2");
    EXPECT_TRUE(GameManager::Instance().Anim);
    for (const char* content : {"milk", "Powder", "Anda", "Btr1", "Btr2", "Btr3", "Anda1", "Ch"})
        EXPECT_EQ(scale(content), Vec3(0, 0, 0)) << content;
    EXPECT_TRUE(sound("SS").isPlaying());
    EXPECT_TRUE(wobbling());
    EXPECT_EQ(log(), (std::vector<std::string>{"Grinder", "Spoon Yes"}));
}

TEST_F(Mixing, StandingStillPausesTheClipAndMovingResumesItWhereItStopped) {
    spoonIn();
    grab("Spoon");
    // Of the 50 moving frames the first plays the clip and the other 49 resume it. All 50 log
    // "Spoon Yes", and the single stir after the pause makes 51.
    stir(50);
    EXPECT_EQ(logCount("Resume"), 49) << "every moving frame after the first resumes";
    std::string shown = frame("PlateA");
    EXPECT_NE(shown, "Mix-1");
    holdStill(40);
    EXPECT_TRUE(mixing().isPaused());
    EXPECT_EQ(logCount("Spoon NO"), 40);
    EXPECT_EQ(frame("PlateA"), shown);
    EXPECT_EQ(frame("Spoon"), "Spoon-2") << "the spoon's look stays";
    EXPECT_TRUE(sound("SS").isPlaying()) << "the stirring sound goes on while held";
    EXPECT_TRUE(wobbling());
    stir(1);
    EXPECT_TRUE(mixing().isPlaying());
    EXPECT_EQ(frame("PlateA"), shown) << "resumed, not restarted";
    EXPECT_EQ(logCount("Spoon Yes"), 51);
}

TEST_F(Mixing, TheClipEndsAfterItsPlayingFramesHoweverOftenItPaused) {
    spoonIn();
    grab("Spoon");
    stir(40);
    // Neither these 25 still frames nor the two seconds after the release may advance the clip, so
    // only moving frames count towards the 160.
    holdStill(25);
    stir(40);
    release();
    run(2);
    grab("Spoon");
    // The count limit ends the loop a few frames late if the clip never finishes, so the test
    // fails instead of hanging.
    while (draggable("Spoon") && logCount("Spoon Yes") < kClipFrames + 5)
        stir(1);
    EXPECT_FALSE(draggable("Spoon"));
    EXPECT_EQ(logCount("Spoon Yes"), kClipFrames) << "one clip's worth of stirring frames";
}

// Where the pointer is taken, and where the spoon must then be.
struct BoxCase {
    Vec3 pointer;
    Vec3 spoon;
};

class SpoonBox : public Mixing, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(SpoonBox, TheSpoonStaysOnTheEdgeOfItsBox) {
    spoonIn();
    grab("Spoon");
    moveHeld(GetParam().pointer, 6);
    Vec3 at = position("Spoon");
    EXPECT_NEAR(at.x, GetParam().spoon.x, 1e-5f);
    EXPECT_NEAR(at.y, GetParam().spoon.y, 1e-5f);
    EXPECT_EQ(at.z, 0);
}

// The rows imply a box with x from -0.78 to 1.01 and y from -0.68 to 0.26. Each axis is limited by
// itself: a pointer at (0.2, 5) keeps its x and only y drops to 0.26. The last row lies inside and
// is followed exactly.
INSTANTIATE_TEST_SUITE_P(Kitchen, SpoonBox,
                         ::testing::Values(BoxCase{{8, -0.2f, 0}, {1.01f, -0.2f, 0}},
                                           BoxCase{{-8, -8, 0}, {-0.78f, -0.68f, 0}},
                                           BoxCase{{0.2f, 5, 0}, {0.2f, 0.26f, 0}},
                                           BoxCase{{0.5f, -0.3f, 0}, {0.5f, -0.3f, 0}}));

TEST_F(Mixing, LettingGoLeavesTheSpoonWhereItIsAndStopsTheStirring) {
    spoonIn();
    grab("Spoon");
    stir(20);
    // Taken before the release, so the comparison shows that letting go does not move the spoon at
    // all.
    Vec3 at = position("Spoon");
    release();
    EXPECT_EQ(position("Spoon"), at) << "not put back where the press began";
    EXPECT_EQ(frame("Spoon"), "Spoon-1");
    EXPECT_TRUE(mixing().isPaused());
    EXPECT_FALSE(wobbling());
    EXPECT_TRUE(sound("SS").isPaused());
    EXPECT_TRUE(engine.app().cursorVisible());
    EXPECT_TRUE(draggable("Spoon"));
}

TEST_F(Mixing, AClipThatEndsWithoutAResumedFrameReportsNothing) {
    spoonIn();
    grab("Spoon");
    holdStill(1); // the first stirring frame plays the clip but installs no completion
    release();
    // Resuming the clip directly passes by the spoon's own moving-frame step, which is where the
    // completion gets installed. The clip then runs out unheard: 8 frames at 3 a second need about
    // 2.7 s, less than the 4 s allowed.
    mixing().resume();
    run(4);
    EXPECT_FALSE(mixing().isPlaying());
    EXPECT_EQ(frame("PlateA"), "Mix-8");
    EXPECT_TRUE(draggable("Spoon"));
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
}

TEST_F(Mixing, AtTheEndTheSpoonLeavesAndTheForwardButtonBouncesIn) {
    spoonIn();
    grab("Spoon");
    double end = 0;
    while (draggable("Spoon") && logCount("Spoon Yes") < kClipFrames + 5) {
        // Overwritten before every stir, so after the loop it holds the time at which the final
        // stirring frame began; the exit checks below count from it.
        end = engine.time();
        stir(1);
    }
    ASSERT_FALSE(draggable("Spoon"));
    Vec3 at = position("Spoon");
    EXPECT_EQ(frame("Spoon"), "Spoon-1");
    EXPECT_TRUE(sound("P1").isPlaying());
    EXPECT_TRUE(find("P1")->get<platform::ParticleEffect>().isPlaying());
    EXPECT_TRUE(sound("SS").isPaused());
    EXPECT_FALSE(wobbling());
    // The pointer is still down: nothing follows it any more, and letting go does nothing.
    long grinds = logCount("Grinder");
    stir(5);
    release();
    EXPECT_EQ(logCount("Grinder"), grinds);
    // For one second nothing moves. The spoon's slide and the button's growth then share the next
    // second, half way at end + 1.5 and done at end + 2.
    runUntil(end + 1);
    EXPECT_EQ(position("Spoon"), at);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    runUntil(end + 1.5);
    EXPECT_GT(position("Spoon").x, at.x);
    EXPECT_GT(scale("Button").x, 0);
    runUntil(end + 2);
    EXPECT_FLOAT_EQ(position("Spoon").x, 8);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
    EXPECT_EQ(errors(), 0);
}

TEST_F(Mixing, SugarPouredAfterTheFirstStirShowsInTheBowlAgain) {
    shelfIn();
    spoonIn();
    grab("Spoon");
    release();
    ASSERT_EQ(scale("Ch"), Vec3(0, 0, 0));
    double t = pour("Chene", {0, -1.5f, 0});
    runUntil(t + 3.5);
    EXPECT_EQ(scale("Ch"), Vec3(1, 1, 1));
}

TEST_F(BatterFixture, WithABowlContentMissingEveryMovingFrameStartsTheClipAgain) {
    // Without "Ch" the clearing step fails on the first moving frame before Anim is set. Each
    // later moving frame is then treated as the first again: three frames give three errors, no
    // "Resume" and no "Spoon Yes".
    standIn(1, edited("1-kitchen.json", [](nlohmann::json& s) { removeFrom(s, "Ch"); }));
    load(1);
    find("Spoon")->transform().setPosition({0.77f, -0.2f, 0});
    grab("Spoon");
    moveHeld({0.3f, -0.3f, 0}, 3);
    EXPECT_FALSE(GameManager::Instance().Anim);
    EXPECT_EQ(logCount("error: no active object named \"Ch\""), 3);
    EXPECT_EQ(logCount("Resume"), 0);
    EXPECT_EQ(logCount("Spoon Yes"), 0);
    EXPECT_EQ(frame("PlateA"), "Mix-1") << "started over each time";
}

} // namespace
