// The frame driver's order for every backend: the overlays take their presses before the engine's
// frame (a press they take never reaches the game), the cursor rule, the play area handed to the
// camera while a banner shows, and the picture: the scene first, the overlays over it.
#include "platform/driver/FrameDriver.h"

#include "platform/physics/Physics.h"
#include "platform/render/SceneDrawing.h"
#include "platform/services/Ads.h"
#include "platform/services/SimulatedAds.h"
#include "platform/ui/OverlayTargets.h"

#include <gtest/gtest.h>

#include <deque>

using namespace platform;

namespace {

// Runs a frame driver on scripted pointer states and checks who receives each press, what the
// cursor and camera do, and when the driver stops. The fixture queues states, the driver pulls one
// a frame, and a component on a view-filling box counts the presses that get through to the game.
// Overlay positions are looked up by name in the engine's overlay targets, so a test runs some
// frames before it asks for one.
struct Presses : Component {
    int downs = 0, ups = 0;
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
};

// Plays queued pointer states, one a frame.
struct Queue : InputSource {
    std::deque<std::pair<Vec3, bool>> steps; // screen point, held
    Input last;
    bool nextFrame(Engine&, Input& input) override {
        // An empty queue ends the source, and the driver then refuses the frame, so a test has to
        // queue a step for each frame it wants.
        if (steps.empty()) return false;
        auto [at, held] = steps.front();
        steps.pop_front();
        // Each state is derived from the one before, so last must persist between calls.
        last = last.next(held, false);
        last.x = at.x, last.y = at.y;
        input = last;
        return true;
    }
};

struct FrameDriverTest : ::testing::Test {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    Queue queue;
    std::vector<std::string> launched;
    // Declared after engine and queue because members are destroyed in reverse order, and the
    // driver is handed both.
    FrameDriver driver{engine,
                       {.input = &queue, .launch = [this](const std::string& u) { launched.push_back(u); }}};

    // A pressable box filling the whole view, so every press that reaches the game lands on it.
    Presses& wall() {
        Object& o = *engine.create("Wall");
        o.add<Collider>().setSize({100, 100, 1});
        return o.add<Presses>();
    }
    void tap(Vec3 at) {
        queue.steps.push_back({at, true});
        queue.steps.push_back({at, false});
        runQueued();
    }
    void idle(double seconds) {
        // Rounds to whole frames at 60 a second: 0.05 gives int(3.5) = 3 frames, 0.1 gives
        // int(6.5) = 6.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            queue.steps.push_back({{5, 300, 0}, false});
        runQueued();
    }
    void runQueued() {
        // A refused frame leaves the loop through the assertion, which returns from this helper
        // but not from the test that called it.
        while (!queue.steps.empty())
            ASSERT_TRUE(driver.frame(1280, 720));
    }
    // A target that is missing or has no hit area gives an empty rectangle.
    ScreenRect hit(const char* name) {
        const OverlayTarget* t = OverlayTargets::of(engine).find(name);
        return t && t->hit ? *t->hit : ScreenRect{};
    }
};

TEST_F(FrameDriverTest, APressAnOverlayTakesNeverReachesTheGame) {
    Presses& game = wall();
    idle(0.1);
    ScreenRect sound = hit("SoundButton");
    ASSERT_FALSE(sound.empty());
    tap({sound.centreX(), sound.centreY(), 0});
    EXPECT_EQ(game.downs + game.ups, 0) << "the sound button's";
    EXPECT_TRUE(driver.overlays().soundButton().muted());
    tap({640, 360, 0});
    EXPECT_EQ(game.downs, 1) << "in the same frame as the press";
    EXPECT_EQ(game.ups, 1);

    // Opening the link only raises the gate; the address reaches launched once the digits of the
    // answer have been pressed.
    engine.app().openLink("https://example.com/privacy");
    idle(0.05);
    ASSERT_TRUE(engine.app().gate().isOpen());
    EXPECT_FALSE(driver.overlays().soundButton().shown()) << "the sound button hides under the gate";
    // Beside the pad (where the sound button was is the gate's close button now).
    for (Vec3 at : {Vec3{640, 690, 0}, Vec3{5, 5, 0}, Vec3{640, 60, 0}})
        tap(at);
    EXPECT_EQ(game.downs, 1) << "the gate takes every press";
    std::string a = engine.app().gate().question().answerDigits();
    for (char d : a) {
        ScreenRect r = hit(("GateDigit" + std::string(1, d)).c_str());
        tap({r.centreX(), r.centreY(), 0});
    }
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_EQ(game.downs, 1);
}

TEST_F(FrameDriverTest, AHiddenCursorShowsAgainWhenThePointerIsReleasedWhereverThatIs) {
    wall();
    idle(0.1);
    ScreenRect sound = hit("SoundButton");
    // One point lies on the game's box and the other on the sound button, whose press the game
    // never receives, so the rule cannot depend on who took the press.
    for (Vec3 at : {Vec3{640, 360, 0}, Vec3{sound.centreX(), sound.centreY(), 0}}) {
        SCOPED_TRACE(at.x);
        queue.steps.push_back({at, true});
        runQueued();
        engine.app().setCursorVisible(false);
        queue.steps.push_back({at, true});
        runQueued();
        EXPECT_FALSE(engine.app().cursorVisible()) << "held: still hidden";
        queue.steps.push_back({at, false});
        runQueued();
        EXPECT_TRUE(engine.app().cursorVisible());
    }
}

TEST_F(FrameDriverTest, TheCameraAndPressesUseThePlayAreaTheBannerLeaves) {
    Presses& game = wall();
    ads().banner().showBanner(BannerPosition::BottomCentre, 0);
    idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
    ScreenRect play = driver.overlays().playArea();
    // The banner takes the bottom 50 pixels, which leaves 720 - 50 = 670 above it and puts the
    // centre at 50 + 335 = 385 rather than 360.
    EXPECT_EQ(play, (ScreenRect{0, 50, 1280, 670}));
    EXPECT_EQ(engine.camera().playArea(), play);
    Vec3 centre = engine.camera().worldToScreen(engine.camera().position);
    EXPECT_FLOAT_EQ(centre.x, play.centreX());
    EXPECT_FLOAT_EQ(centre.y, play.centreY()) << "the view is centred on the play area";
    tap({640, 51, 0});
    EXPECT_EQ(game.downs, 1) << "the play area's last row is the game's";
    tap({640, 49, 0});
    EXPECT_EQ(game.downs, 1) << "the banner's first row is not";
    EXPECT_TRUE(engine.app().gate().isOpen());
}

TEST_F(FrameDriverTest, ThePictureIsTheSceneWithTheOverlaysOnTop) {
    Object& o = *engine.create("Thing");
    o.add<Collider>();
    idle(0.1);
    render::TextureStore textures;
    render::SceneDrawing scene(textures);
    render::DrawList alone;
    scene.build(engine, alone);
    const render::DrawList& picture = driver.picture();
    // Asserted rather than expected because the loop below indexes the picture by the scene's
    // vertex count.
    ASSERT_GT(picture.quadCount(), alone.quadCount()) << "the sound button at least";
    for (size_t i = 0; i < alone.vertices().size(); ++i) {
        EXPECT_EQ(picture.vertices()[i].x, alone.vertices()[i].x);
        EXPECT_EQ(picture.vertices()[i].y, alone.vertices()[i].y);
    }
}

TEST_F(FrameDriverTest, EndsWithTheSourceOrTheFrameLimitOrAQuit) {
    idle(0.05);
    EXPECT_FALSE(driver.frame(1280, 720)) << "the source has ended";
    EXPECT_FALSE(driver.running());
    // The three frames of idle(0.05) count; the refused fourth does not.
    EXPECT_EQ(driver.frames(), 3u);

    Engine other;
    FrameDriver limited(other, {.maxFrames = 2});
    EXPECT_TRUE(limited.frame(640, 480));
    EXPECT_TRUE(limited.frame(640, 480));
    EXPECT_FALSE(limited.frame(640, 480));
    EXPECT_EQ(other.camera().screenWidth(), 640);

    Engine quitting;
    FrameDriver untilQuit(quitting, {});
    EXPECT_TRUE(untilQuit.frame(640, 480));
    // The quit is noticed at the next call, which refuses its frame; with no source and no limit
    // set, nothing else ends this driver.
    quitting.app().quit();
    EXPECT_FALSE(untilQuit.frame(640, 480));
}

} // namespace
