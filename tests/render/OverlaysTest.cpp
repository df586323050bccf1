// The platform overlays over the game: adverts wait for the pointer's release, then own the pointer
// until closed; the close button's delay; the banner's strip; the parental gate's 3-second hold
// (before a link or the game's own request), its X and the back key; and script runs, where
// nothing is taken from the game.
#include "platform/ui/Overlays.h"
#include "platform/services/Ads.h"
#include "platform/core/Engine.h"
#include "platform/services/SimulatedAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::render;

namespace {

// Plays a scripted player on a 1280 x 720 screen against the overlays, frame by frame. The
// player's input goes through PlatformOverlays::update, which returns what is left for the game,
// and the engine ticks with that remainder. The tests then compare what the player did with what
// the game got. Adverts come from the simulated provider, and links that get opened land in a
// list. The fixtures run the overlays as in a window with somebody at it, the last test as in a
// script run.
constexpr int kWidth = 1280, kHeight = 720;

// Members are destroyed in reverse order, so overlays must stay declared after the engine it is
// built on and after the list its link callback writes to.
struct OverlayFixture : ::testing::Test {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    SimulatedAdverts* sim = nullptr;
    std::vector<std::string> launched;
    std::unique_ptr<PlatformOverlays> overlays;
    Input player; // what the player does
    Input game;   // what the game got last

    void SetUp() override {
        sim = &ads().useSimulated(AdsMode::Ready);
        overlays = std::make_unique<PlatformOverlays>(
            engine, true, [this](const std::string& url) { launched.push_back(url); });
    }
    // One frame with the pointer at (x, y), held or not.
    void frame(float x, float y, bool held, bool back = false) {
        // The state is carried over from the last frame because a press or a release is a change
        // between two frames; a fresh Input here would lose it.
        player = player.next(held, back);
        player.x = x, player.y = y;
        // The overlays must see the input before the engine does, or the game would get touches
        // meant for an advert or the gate.
        game = overlays->update(player, kWidth, kHeight);
        engine.tick(game);
    }
    // Counts 60 frames to the second, rounded to the nearest: 0.05 s is int(3.5), so 3 frames. The
    // pointer stays held if it was held, but moves to (x, y).
    void idle(double seconds, float x = 10, float y = 300) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            frame(x, y, player.held);
    }
    void tap(float x, float y) {
        frame(x, y, true);
        frame(x, y, false);
    }
    // Returns before any frame has run with the advert asked for, so a test needs at least one
    // more frame to see it come up. A failed ASSERT leaves this helper, not the test that called
    // it.
    void showInterstitial() {
        sim->loadInterstitial();
        idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
        ASSERT_TRUE(sim->isInterstitialReady());
        sim->showInterstitial();
    }
};

TEST_F(OverlayFixture, AdvertWaitsForTheReleaseThenTakesThePointerUntilClosed) {
    frame(100, 100, true); // the child is dragging something
    showInterstitial();
    idle(1);
    EXPECT_FALSE(overlays->blocking()) << "never covers the game while the pointer is held";
    EXPECT_TRUE(game.held);
    // The drag's release still goes to the game in the very frame the advert takes over; without
    // it the game would think the finger is still down.
    frame(100, 100, false);
    EXPECT_TRUE(overlays->blocking());
    EXPECT_TRUE(game.released);

    tap(640, 360);
    EXPECT_FALSE(game.pressed || game.held) << "taps on the advert are its own";
    PlatformOverlays::Circle close = overlays->closeButton();
    // Far too early: a handful of frames have passed since the advert came up.
    tap(close.x, close.y);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Interstitial) << "no close button yet";
    idle(PlatformOverlays::kCloseButtonSeconds);
    tap(close.x + close.radius * 2, close.y);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Interstitial) << "a tap beside it does nothing";
    tap(close.x, close.y);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Nothing);
    EXPECT_FALSE(overlays->blocking());
    EXPECT_FALSE(game.pressed || game.held) << "the closing tap is not the game's either";
    frame(640, 360, true);
    EXPECT_TRUE(game.pressed) << "the next press is the game's";
}

TEST_F(OverlayFixture, PlayerClosesAdvertsInAWindowAndTheBackKeyDoesOnceCloseShows) {
    showInterstitial();
    // Waits past the length after which a script run closes the advert without help, to show that
    // a window does not.
    idle(SimulatedAdverts::kVideoSeconds + 2);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Interstitial) << "no closing by itself";
    frame(10, 10, false, true);
    frame(10, 10, false, false);
    EXPECT_FALSE(game.backPressed);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Nothing);
}

TEST_F(OverlayFixture, VideoShowsItsCloseButtonWhenItHasPlayed) {
    // Videos need initialise first, then the same wait for loading as other adverts.
    sim->initialise("game", true);
    idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
    std::vector<VideoResult> results;
    sim->show(VideoAdverts::kDefaultPlacement, [&](VideoResult r) { results.push_back(r); });
    idle(0.1);
    ASSERT_TRUE(overlays->blocking());
    PlatformOverlays::Circle close = overlays->closeButton();
    // Tapping where the button will be, before the video has played through, must neither close it
    // nor report a result.
    tap(close.x, close.y);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Video);
    idle(SimulatedAdverts::kVideoSeconds);
    tap(close.x, close.y);
    // Leaves a few frames for the result to arrive. Comparing the whole list also catches a second
    // report.
    idle(0.1);
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Finished});
}

TEST_F(OverlayFixture, BannerStripTakesTapsOnItselfOnly) {
    ads().banner().showBanner(BannerPosition::BottomCentre, 0);
    idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
    ASSERT_GT(overlays->bannerHeight(), 0);
    EXPECT_EQ(overlays->bannerY(), 0);
    EXPECT_FALSE(overlays->blocking());
    // The bottom strip covers y from 0 to its height, so half its height is inside it whatever the
    // size.
    frame(640, overlays->bannerHeight() / 2, true);
    EXPECT_FALSE(game.held);
    // The release ends the strip's press first, so that the one at y 300 counts as new.
    frame(640, 10, false);
    frame(640, 300, true);
    EXPECT_TRUE(game.pressed);
    frame(640, 300, false);

    ads().banner().showBanner(BannerPosition::TopCentre, 20);
    idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
    // The offset is measured from the top edge here: the strip's upper side stands at 720 - 20 =
    // 700.
    EXPECT_FLOAT_EQ(overlays->bannerY() + overlays->bannerHeight(), float(kHeight - 20));
    ads().banner().removeBanner();
    idle(0.05);
    EXPECT_EQ(overlays->bannerHeight(), 0);
}

struct GateFixture : OverlayFixture {
    // Opening a link is accepted at once, but it stays pending behind the gate, which is up after
    // a few frames.
    void openLink() {
        ASSERT_TRUE(engine.app().openLink("https://example.com/privacy"));
        idle(0.05);
        ASSERT_TRUE(overlays->gateOpen());
    }
    // Leaves the pointer down at the end, so calls one after another make one longer hold. A test
    // that wants a new hold must release in between.
    void hold(double seconds) {
        PlatformOverlays::Circle b = overlays->gateButton();
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            frame(b.x, b.y, true);
    }
};

TEST_F(GateFixture, HoldingTheButtonThreeSecondsOpensTheLink) {
    openLink();
    EXPECT_TRUE(launched.empty());
    hold(PlatformOverlays::kGateHoldSeconds - 0.1);
    EXPECT_TRUE(launched.empty());
    // Carries on the same hold: with three seconds to reach, 174 frames fell short and 12 more
    // make 186, past the 180 needed.
    hold(0.2);
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_FALSE(overlays->gateOpen());
    EXPECT_FALSE(game.held) << "the grown-up's hold never reaches the game";
    // The gate closed with the pointer still down, so the release that follows belongs to it too;
    // the game must not get a release without a press.
    frame(10, 10, false);
    EXPECT_FALSE(game.released);
}

TEST_F(GateFixture, ShortHoldsTapsAndSlidingOffStartAgain) {
    openLink();
    // Five holds of 1.5 s add up to 7.5 s, more than enough if the gate summed them across
    // releases.
    for (int i = 0; i < 5; ++i) {
        hold(1.5);
        frame(10, 10, false);
    }
    PlatformOverlays::Circle b = overlays->gateButton();
    hold(2);
    // Two seconds on the button and 1.5 s beside it would pass the three if sliding off did not
    // set the count back to zero.
    for (int i = 0; i < 90; ++i)
        frame(b.x + b.radius * 1.5f, b.y, true); // slid off, still held
    EXPECT_EQ(overlays->gateHeld(), 0);
    frame(10, 10, false);
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(overlays->gateOpen());
}

TEST_F(GateFixture, TheXAndTheBackKeyDismissWithoutOpening) {
    openLink();
    PlatformOverlays::Circle x = overlays->closeButton();
    tap(x.x, x.y);
    EXPECT_FALSE(overlays->gateOpen());
    EXPECT_TRUE(overlays->pendingLink().empty());

    // Asking again also shows that a dismissed gate can come up a second time for the same link.
    openLink();
    frame(10, 10, false, true);
    EXPECT_FALSE(game.backPressed) << "the back key is the gate's while it is up";
    EXPECT_FALSE(overlays->gateOpen());
    frame(10, 10, false, false);
    EXPECT_TRUE(launched.empty());
}

TEST_F(GateFixture, AGateAskedForByTheGameRunsItsActionOnceWhenPassedAndNeverWhenDismissed) {
    int passed = 0;
    engine.app().requestGate([&] { ++passed; });
    idle(0.05);
    ASSERT_TRUE(overlays->gateOpen());
    hold(PlatformOverlays::kGateHoldSeconds + 0.1);
    frame(10, 10, false);
    EXPECT_EQ(passed, 1);
    EXPECT_TRUE(launched.empty()) << "no link behind this gate";
    engine.app().requestGate([&] { ++passed; });
    idle(0.05);
    frame(10, 10, false, true); // dismissed
    frame(10, 10, false);
    // The gate is already gone; holding where its button was must not run the action left from the
    // dismissed request.
    hold(PlatformOverlays::kGateHoldSeconds + 0.1);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(overlays->gateOpen());
}

TEST(ScriptedOverlays, AdvertsCloseThemselvesAndInputAndLinksPassStraightOn) {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    SimulatedAdverts& sim = ads().useSimulated(AdsMode::Ready);
    std::vector<std::string> launched;
    // The second argument is false here, where the fixture passes true: nobody is there to close
    // adverts or pass the gate.
    PlatformOverlays overlays(engine, false, [&](const std::string& url) { launched.push_back(url); });
    Input player, game;
    auto frame = [&](bool held) {
        player = player.next(held, false);
        player.x = 640, player.y = 360;
        game = overlays.update(player, kWidth, kHeight);
        engine.tick(game);
    };
    sim.loadInterstitial();
    for (int i = 0; i < 40; ++i)
        frame(false);
    sim.showInterstitial();
    frame(false);
    // The advert has been asked for, yet the press goes through to the game.
    frame(true);
    EXPECT_TRUE(game.pressed);
    // The cast drops part of a frame, so two spare frames make sure the whole length has passed.
    for (int i = 0; i < int(SimulatedAdverts::kVideoSeconds * 60) + 2; ++i)
        frame(false);
    EXPECT_EQ(sim.showing(), SimulatedAdverts::Showing::Nothing);
    engine.app().openLink("https://example.com/store");
    // No frame runs between the call and this check: the link is launched inside openLink itself.
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/store"});
    bool passed = false;
    engine.app().requestGate([&] { passed = true; });
    EXPECT_TRUE(passed) << "nobody at the screen: nothing to wait for";
    EXPECT_FALSE(overlays.gateOpen());
}

} // namespace
