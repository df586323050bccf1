// The kitchen scene from its real file: its start state and layout, the controller's start-up and
// moves, and the whole scene played with the pointer alone, in-process and from its run script.
#include "batter/BatterFixture.h"

#include "core/GameManager.h"
#include "scenes/Script1.h"

#include "platform/motion/KeyframeAnimator.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using battertest::BatterFixture;
using game::GameManager;
using platform::Vec3;

// Half the visible width of a tall phone (19.5:9) with the camera's half height of 5.
constexpr float kTallHalfWidth = 5 * 19.5f / 9;
// ... and of a 16:9 screen, the narrowest the game is laid out for.
constexpr float kHalfWidth = 5 * 16.0f / 9;

// The spoon is a special case in the tests below: it starts off screen, so it is left out of the
// bowl check and of the 16:9 check.
const char* const kDraggables[] = {"Milk",    "Baking", "Floor", "Chene", "Salt",
                                   "ButterP", "Egg",    "Egg1",  "Spoon"};

// A file that can't be opened gives an empty script. Nothing would then be played, and the test
// using it would fail on the scene index.
std::string readRunScript(const std::string& name) {
    std::ifstream in(std::string(CUPCAKE_ASSETS_DIR) + "/../tests/runs/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class KitchenScene : public BatterFixture {
  protected:
    // Extent of the object's collider in the world at full size, as half sizes (the eggs start
    // hidden at scale 0 and are pressed at scale 1).
    Vec3 colliderHalf(std::string_view name) {
        Vec3 size = find(name)->get<platform::Collider>().size();
        Vec3 s = find(name)->transform().lossyScale();
        // A hidden egg would otherwise measure zero and fail every size check. With the scale
        // taken as 1, the result is the area a finger meets once the egg is shown.
        if (s == Vec3(0, 0, 0)) s = {1, 1, 1};
        return {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
    }
    // Right edge of what an object and its children draw.
    float rightEdge(platform::Object& o) {
        // The starting value lies far left of anything drawn, so an object without a sprite adds
        // nothing and its children decide the result.
        float edge = -1e9f;
        if (auto* s = o.tryGet<platform::Sprite>())
            edge = o.transform().position().x + s->drawSize().x * o.transform().lossyScale().x / 2;
        for (platform::Object* c : o.transform().children())
            edge = std::max(edge, rightEdge(*c));
        return edge;
    }
    void stirUntilTheButtonShows() {
        grab("Spoon");
        // Stirring stops as soon as the spoon can no longer be dragged; the limit of 600 moves
        // keeps a spoon that never finishes from hanging the test. Steps of 0.35 radians make
        // about 18 moves a round, on an ellipse centred at (0.1, -0.2).
        for (int i = 0; i < 600 && draggable("Spoon"); ++i) {
            float a = float(i) * 0.35f;
            moveHeld({0.1f + 0.6f * std::cos(a), -0.2f + 0.3f * std::sin(a), 0}, 1);
        }
        release();
        // Leaves time for the forward button to appear after the stirring; callers check its scale
        // straight afterwards.
        run(2.2);
    }
};

TEST_F(KitchenScene, StartsWithTheBowlEmptyTheEggsHiddenAndTheSpoonAndSecondShelfOutOfView) {
    load(1);
    frames(1);
    for (const char* content : {"milk", "Powder", "Ch", "Btr1", "Btr2", "Btr3", "Anda", "Anda1"})
        EXPECT_EQ(scale(content), Vec3(0, 0, 0)) << content;
    EXPECT_EQ(scale("Egg"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Egg1"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    // The left edge of the spoon must lie beyond 10.83, half the width of the tall phone (5 * 19.5
    // / 9), so no part of it shows at the side.
    EXPECT_GT(position("Spoon").x - colliderHalf("Spoon").x, kTallHalfWidth) << "out of view";
    EXPECT_EQ(frame("Spoon"), "Spoon-1");
    EXPECT_EQ(find("Spoon")->transform().euler(), Vec3(0, 0, 0))
        << "upright, so standing still reads as still";
    runUntil(2);
    EXPECT_FLOAT_EQ(position("A").x, -5.47f);
    EXPECT_LT(rightEdge(*find("A")), -kTallHalfWidth) << "what A carries waits out of view";
    auto& clip = find("PlateA")->get<platform::SpriteAnimator>();
    // Played first so that there is a current clip to inspect.
    clip.play();
    ASSERT_NE(clip.currentClip(), nullptr);
    EXPECT_FALSE(clip.currentClip()->loop) << "the mixing clip must come to an end";
    EXPECT_FALSE(find("PlateA")->get<platform::KeyframeAnimator>().enabled());
    auto& forward = find("Button")->get<platform::Button>();
    ASSERT_EQ(forward.bindings.size(), 1u);
    // Ties the button to the method that another test calls directly. Renaming Script1 or `next`
    // without changing the scene file breaks here.
    EXPECT_EQ(forward.bindings[0].type + "." + forward.bindings[0].operation, "Script1.next");
    EXPECT_EQ(errors(), 0);
}

TEST_F(KitchenScene, EveryDraggableIsBigEnoughForAFingerAndStartsOutsideItsTarget) {
    load(1);
    frames(1);
    for (const char* name : kDraggables) {
        Vec3 half = colliderHalf(name);
        // The camera shows 10 units from top to bottom, so 1.2 units is 12% of the screen's
        // height.
        EXPECT_GE(2 * half.x, 1.2f) << name;
        EXPECT_GE(2 * half.y, 1.2f) << name;
        EXPECT_TRUE(find(name)->tryGet<game::Drag>()) << name;
        if (std::string(name) != "Spoon") {
            EXPECT_TRUE(find(name)->tryGet<platform::KeyframeAnimator>()) << name << ": the drop removes it";
            Vec3 p = position(name);
            // The bowl is taken as a rectangle, x within 2.98 of the middle and y from -3.42 to
            // 0.42. The object's centre is tested, not its edges: a centre at x 3.1 counts as
            // outside.
            EXPECT_FALSE(std::fabs(p.x) < 2.98f && p.y > -3.42f && p.y < 0.42f)
                << name << " starts in the bowl";
        }
    }
    // With the second shelf in place, every ingredient sits on a 16:9 screen.
    find("A")->transform().setPosition({0.51f, 0, 0});
    for (const char* name : {"Milk", "Baking", "Floor", "Chene", "Salt", "ButterP", "Egg", "Egg1"}) {
        Vec3 p = position(name), half = colliderHalf(name);
        // The whole collider has to fit within 8.89 (5 * 16 / 9): a centre at 8 with a half width
        // of 0.6 reaches 8.6 and passes.
        EXPECT_LT(std::fabs(p.x) + half.x, kHalfWidth) << name;
        EXPECT_LT(std::fabs(p.y) + half.y, 5.0f) << name;
    }
}

TEST_F(KitchenScene, EnteringClearsTheKitchenFlagsAndLowersTheMusicWithoutStartingIt) {
    GameManager& g = GameManager::Instance();
    // All nine flags are raised first, so finding them false proves that entering the scene
    // cleared them. Pipe1 is the counter-check: it must keep its 7.
    for (bool* flag : {&g.A, &g.B, &g.C, &g.D, &g.E, &g.F, &g.EggA, &g.EggB, &g.Anim})
        *flag = true;
    g.Pipe1 = 7;
    load(1);
    frames(1);
    for (bool flag : {g.A, g.B, g.C, g.D, g.E, g.F, g.EggA, g.EggB, g.Anim})
        EXPECT_FALSE(flag);
    EXPECT_EQ(g.Pipe1, 7);
    EXPECT_FLOAT_EQ(sound("BGS").volume(), 0.3f);
    EXPECT_FALSE(sound("BGS").isPlaying());
}

TEST_F(KitchenScene, WithoutMusicTheFlagsAreStillCleared) {
    // The error about the missing object is expected here. What matters is that clearing the flags
    // does not depend on finding the music.
    standIn(1, edited("1-kitchen.json", [](nlohmann::json& s) { removeFrom(s, "BGS"); }));
    GameManager::Instance().C = true;
    load(1);
    frames(1);
    EXPECT_FALSE(GameManager::Instance().C);
    EXPECT_TRUE(logged("error: no active object named \"BGS\""));
}

TEST_F(KitchenScene, MovementSlidesTheSecondShelfAfterASecond) {
    load(1);
    double t = engine.time();
    runUntil(t + 1);
    // Still at its starting place after a full second, under way at 1.5 and at rest by 2, so both
    // the delay and the length of the slide are pinned down.
    EXPECT_FLOAT_EQ(position("A").x, -12);
    runUntil(t + 1.5);
    EXPECT_GT(position("A").x, -12);
    runUntil(t + 2);
    EXPECT_FLOAT_EQ(position("A").x, -5.47f);
}

TEST_F(KitchenScene, NextLoadsTheMouldsAndAsksForAnInterstitial) {
    auto& ads = useFakeAds();
    load(1);
    frames(1);
    find("Holder")->get<game::Script1>().next();
    EXPECT_EQ(engine.sceneIndex(), 1) << "the load waits for the end of the frame";
    EXPECT_EQ(ads.count("loadInterstitial"), 1) << "none ready: one is loaded";
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), 2);
}

TEST_F(KitchenScene, TheBackKeyGoesToTheTitle) {
    load(1);
    frames(2);
    pressBack();
    EXPECT_EQ(engine.sceneIndex(), 0);
}

// The whole scene with the pointer alone, in an order the script does not use.
TEST_F(KitchenScene, PlayedWithThePointerFromTheShelvesToTheMoulds) {
    auto& ads = useFakeAds();
    // With an advert ready, going forward shows it; in the test of `next` above none is ready, and
    // one is loaded instead.
    ads.interstitialReady = true;
    load(1);
    runUntil(1);
    // `pour` returns a time, and the wait is counted from it, so each ingredient has 1.2 seconds
    // to finish before the next is picked up.
    for (const char* name : {"Baking", "Milk", "Floor"})
        runUntil(pour(name, {0.2f, -1.2f, 0}) + 1.2);
    runUntil(engine.time() + 10);
    // The second three ingredients travel with A, so they can't be reached until it has arrived.
    // The fatal check stops the test here instead of letting the later pours miss.
    ASSERT_FLOAT_EQ(position("A").x, 0.51f);
    for (const char* name : {"Chene", "ButterP", "Salt"})
        runUntil(pour(name, {-0.2f, -1.2f, 0}) + 1.2);
    runUntil(engine.time() + 6.5);
    ASSERT_EQ(scale("Egg"), Vec3(1, 1, 1));
    runUntil(pour("Egg1", {0.5f, 0.2f, 0}) + 1.5);
    // 12.8 is off screen even on the tall phone. The eggs go in as Egg1, then Egg, and the spoon
    // must wait for the second.
    EXPECT_FLOAT_EQ(position("Spoon").x, 12.8f) << "one egg does not bring the spoon";
    runUntil(pour("Egg", {-0.5f, -1.0f, 0}) + 2.5);
    ASSERT_FLOAT_EQ(position("Spoon").x, 0.77f);
    stirUntilTheButtonShows();
    ASSERT_EQ(scale("Button"), Vec3(1, 1, 1));
    tap(position("Button"));
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), 2);
    EXPECT_EQ(ads.count("showInterstitial"), 1);
    GameManager& g = GameManager::Instance();
    // The counterpart of the entering test: all nine flags are false on arrival and must be true
    // once the scene has been played through.
    for (bool flag : {g.A, g.B, g.C, g.D, g.E, g.F, g.EggA, g.EggB, g.Anim})
        EXPECT_TRUE(flag);
    EXPECT_EQ(logCount("Chamach"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(KitchenScene, TheRunScriptPlaysTheSceneThrough) {
    auto& ads = useFakeAds();
    load(1);
    play(readRunScript("kitchen.script"));
    EXPECT_EQ(engine.sceneIndex(), 2);
    EXPECT_EQ(ads.count("loadInterstitial"), 1);
    EXPECT_EQ(logCount("Chamach"), 1);
    EXPECT_TRUE(logged("Resume"));
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(GameManager::Instance().F) << "the sugar went in too";
}

} // namespace
