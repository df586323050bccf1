// The platform overlays over the game: adverts wait for the pointer's release, then own the pointer
// until closed; the close button's delay; the banner's strip and the play area beside it; the
// parental gate's digit pad, its lock and its X and back key; and script runs, where adverts close
// themselves.
#include "platform/ui/Overlays.h"
#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "platform/services/SimulatedAds.h"
#include "platform/ui/OverlayTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::render;

namespace {

// Default window size in pixels. The origin is the bottom left corner, so a banner at the bottom
// starts at y 0 and larger y is higher up.
constexpr int kWidth = 1280, kHeight = 720;

// Shared setup for the interactive tests. Each simulated frame passes the player's raw input
// through the overlays, and the engine is ticked with whatever they leave over, so `player` and
// `game` can be compared to see who got a press. Members are destroyed in reverse order: the
// overlays go before the scope and the engine they refer to.
struct AdvertOverlays : ::testing::Test {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    // Borrowed: points at the object that useSimulated() returns by reference, and is not deleted
    // here.
    SimulatedAdverts* sim = nullptr;
    // Addresses that really went out through the link opener, in order. Empty means that the gate
    // held.
    std::vector<std::string> launched;
    std::unique_ptr<PlatformOverlays> overlays;
    int width = kWidth, height = kHeight;
    Input player; // what the player does
    Input game;   // what the game got last

    // Simulated adverts and the link opener are in place before the overlays are built. The `true`
    // makes this a run with a person at the window, where adverts stay until closed;
    // ScriptedOverlays passes `false`.
    void SetUp() override {
        sim = &ads().useSimulated(AdsMode::Ready);
        engine.app().setLinkOpener([this](const std::string& url) { launched.push_back(url); });
        overlays = std::make_unique<PlatformOverlays>(engine, true);
    }
    // One frame with the pointer at (x, y), held or not.
    void frame(float x, float y, bool held, bool back = false) {
        // next() works out the pressed and released edges from the previous state, so it runs once
        // per frame and its result replaces `player`. The position is set afterwards, on the new
        // state.
        player = player.next(held, back);
        player.x = x, player.y = y;
        // The overlays go first, because the engine must see only the input they did not take.
        // afterFrame() closes the frame once the world has been ticked.
        game = overlays->update(player, width, height);
        engine.tick(game);
        overlays->afterFrame();
    }
    // Runs whole frames at 60 a second, rounded to the nearest: 0.05 s gives int(3.5) = 3 frames
    // and 0.1 s gives 6. The button keeps its last state, so a drag begun earlier stays held, but
    // the pointer moves to (x, y).
    void idle(double seconds, float x = 10, float y = 300) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            frame(x, y, player.held);
    }
    // A press and a release in two frames at one point. Afterwards `game` holds what the release
    // frame gave.
    void tap(float x, float y) {
        frame(x, y, true);
        frame(x, y, false);
    }
    void tap(const ScreenRect& r) { tap(r.centreX(), r.centreY()); }
    // Loads an interstitial and asks for it. No frame runs after the request, so the overlay
    // cannot be up yet when this returns; callers run a frame or more first. The extra 0.1 s
    // carries the wait past the load time.
    void showInterstitial() {
        sim->loadInterstitial();
        idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
        ASSERT_TRUE(sim->isInterstitialReady());
        sim->showInterstitial();
    }
    // Looks up a named overlay target. ASSERT_ macros need a void function, so a missing name is
    // reported with EXPECT_ and the caller goes on with an empty target instead of a null pointer.
    const OverlayTarget& target(const std::string& name) {
        const OverlayTarget* t = OverlayTargets::of(engine).find(name);
        EXPECT_TRUE(t) << name;
        // Static, so that the reference returned stays valid after the call.
        static OverlayTarget none;
        return t ? *t : none;
    }
};

TEST_F(AdvertOverlays, AdvertWaitsForTheReleaseThenTakesThePointerUntilClosed) {
    frame(100, 100, true); // the child is dragging something
    showInterstitial();
    // Still held from the first frame, since idle() repeats the last button state; the advert is
    // therefore due but kept waiting.
    idle(1);
    EXPECT_FALSE(overlays->blocking()) << "never covers the game while the pointer is held";
    EXPECT_TRUE(game.held);
    frame(100, 100, false);
    EXPECT_TRUE(overlays->blocking());
    // The advert comes up in the very frame of the release, yet the game still gets that release.
    // Without it the game would think the drag was still going on.
    EXPECT_TRUE(game.released);

    tap(40, 40);
    EXPECT_FALSE(game.pressed || game.held) << "taps on the advert are its own";
    // The rectangle is known before the button is shown, which lets the next tap aim at the right
    // place too early.
    ScreenRect close = overlays->closeButton();
    tap(close);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Interstitial) << "no close button yet";
    EXPECT_FALSE(target("AdvertClose").visible);
    idle(PlatformOverlays::kCloseButtonSeconds);
    EXPECT_TRUE(target("AdvertClose").visible);
    // One full button width to the left of its left edge, at the same height.
    tap(close.x - close.w, close.centreY());
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Interstitial) << "a tap beside it does nothing";
    tap(close.x + 2, close.y + 2); // a corner of the hit area counts
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Nothing);
    EXPECT_FALSE(overlays->blocking());
    EXPECT_FALSE(game.pressed || game.held) << "the closing tap is not the game's either";
    frame(640, 360, true);
    EXPECT_TRUE(game.pressed) << "the next press is the game's";
}

TEST_F(AdvertOverlays, PlayerClosesAdvertsInAWindowAndTheBackKeyDoesOnceCloseShows) {
    showInterstitial();
    // Longer than the time after which a scripted run has closed the advert by itself, so staying
    // up shows that the window mode is different.
    idle(SimulatedAdverts::kVideoSeconds + 2);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Interstitial) << "no closing by itself";
    // The key goes down for one frame and up in the next. The advert uses it, so the game sees no
    // back press.
    frame(10, 10, false, true);
    frame(10, 10, false, false);
    EXPECT_FALSE(game.backPressed);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Nothing);
}

TEST_F(AdvertOverlays, VideoShowsItsCloseButtonWhenItHasPlayed) {
    sim->initialise("game", true);
    idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
    std::vector<VideoResult> results;
    // The callback writes to a local vector. Comparing it with a one-element vector below checks
    // both the result and that it was reported once.
    sim->show(VideoAdverts::kDefaultPlacement, [&](VideoResult r) { results.push_back(r); });
    idle(0.1);
    ASSERT_TRUE(overlays->blocking());
    ScreenRect close = overlays->closeButton();
    // Too early: the video has only run for a few frames, so the tap must leave it showing.
    tap(close);
    EXPECT_EQ(sim->showing(), SimulatedAdverts::Showing::Video);
    idle(SimulatedAdverts::kVideoSeconds);
    tap(close);
    idle(0.1);
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Finished});
}

// The tap must not launch anything by itself, nor be recorded among the links that the game
// opened. With the gate on top, the advert's target has no hit area left.
TEST_F(AdvertOverlays, ATapOnAnAdvertsContentOnlyOpensTheGate) {
    showInterstitial();
    idle(0.1);
    tap(640, 360);
    EXPECT_TRUE(overlays->gateOpen());
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(engine.app().openedLinks().empty()) << "not a link the game asked for";
    EXPECT_FALSE(target("Advert").hit) << "the gate lies over it";
}

TEST_F(AdvertOverlays, ButtonsAreTenMillimetresOnAPhone) {
    // At this size 180 pixels is taken as the ten millimetres that a finger needs.
    width = 2532, height = 1170;
    showInterstitial();
    idle(PlatformOverlays::kCloseButtonSeconds + 0.1);
    for (const char* name : {"SoundButton", "AdvertClose"}) {
        SCOPED_TRACE(name);
        // Only the close button must be reachable here. The sound button is let off because an
        // advert is up; it is measured after the advert has been closed.
        ASSERT_TRUE(target(name).hit || std::string(name) == "SoundButton");
    }
    ASSERT_TRUE(target("AdvertClose").hit);
    EXPECT_GE(target("AdvertClose").hit->w, 180);
    EXPECT_GE(target("AdvertClose").hit->h, 180);
    // Closes the advert, so that the sound button has a hit area to read in the next check.
    tap(*target("AdvertClose").hit);
    EXPECT_GE(target("SoundButton").hit->w, 180);
    EXPECT_GE(target("SoundButton").hit->h, 180);
    // Opens the gate, whose digit pad is measured next.
    engine.app().openLink("https://example.com/privacy");
    idle(0.05);
    for (int d = 0; d <= 9; ++d) {
        const OverlayTarget& t = target("GateDigit" + std::to_string(d));
        ASSERT_TRUE(t.hit);
        EXPECT_GE(t.hit->w, 180);
        EXPECT_GE(t.hit->h, 180);
        EXPECT_GE(t.hit->x, 0);
        EXPECT_LE(t.hit->x + t.hit->w, float(width));
        EXPECT_GE(t.hit->y, 0);
    }
    EXPECT_GE(target("GateClose").hit->w, 180);
}

TEST_F(AdvertOverlays, TheBannerKeepsItsStripAndThePlayAreaLiesBesideIt) {
    // One banner placement in one window size, with the strip and the play area expected from it.
    struct Case {
        BannerPosition position;
        float margin;
        int width, height;
        ScreenRect banner, play;
    };
    // The strip and play area share an edge: 1170 high with a 90 strip leaves 1080, and 390 with
    // 32 leaves 358. A top margin of 20 lowers the strip to y 650, and the 20 pixels above it
    // belong to neither rectangle.
    const Case cases[] = {
        {BannerPosition::BottomCentre, 0, 1280, 720, {0, 0, 1280, 50}, {0, 50, 1280, 670}},
        {BannerPosition::TopCentre, 0, 1280, 720, {0, 670, 1280, 50}, {0, 0, 1280, 670}},
        {BannerPosition::TopCentre, 20, 1280, 720, {0, 650, 1280, 50}, {0, 0, 1280, 650}},
        {BannerPosition::BottomCentre, 0, 2532, 1170, {0, 0, 2532, 90}, {0, 90, 2532, 1080}},
        {BannerPosition::TopCentre, 0, 844, 390, {0, 358, 844, 32}, {0, 0, 844, 358}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.position == BannerPosition::TopCentre ? " top" : " bottom"));
        // frame() reads these members, so the same overlays see a resized window from the next
        // frame on.
        width = c.width, height = c.height;
        ads().banner().showBanner(c.position, c.margin);
        idle(SimulatedAdverts::kQuickLoadSeconds + 0.1);
        EXPECT_EQ(overlays->bannerRect(), c.banner);
        EXPECT_EQ(overlays->playArea(), c.play);
        // The service must report the same rectangle as the overlays, and none once the banner is
        // removed.
        ASSERT_TRUE(ads().bannerRect());
        EXPECT_EQ(*ads().bannerRect(), c.banner);
        const OverlayTarget& sound = target("SoundButton");
        ASSERT_TRUE(sound.hit);
        EXPECT_LE(sound.hit->y + sound.hit->h, c.play.y + c.play.h) << "the sound button is in the play area";
        EXPECT_GE(sound.hit->y, c.play.y);

        // Every point of the play area outside the overlays is the game's, right to its edge.
        float edge = c.position == BannerPosition::TopCentre ? c.play.y + c.play.h - 0.5f : c.play.y + 0.5f;
        // Half a pixel inside the border with the strip, then the middle. For the first case the
        // edge is y 50.5, just above a strip that ends at 50. 40% of the width is used for every
        // press.
        for (float y : {edge, c.play.centreY()}) {
            frame(c.width * 0.4f, y, true);
            EXPECT_TRUE(game.pressed) << "y " << y;
            frame(c.width * 0.4f, y, false);
        }
        frame(c.width * 0.4f, c.banner.centreY(), true);
        EXPECT_FALSE(game.held) << "the banner's strip is the banner's";
        frame(c.width * 0.4f, c.banner.centreY(), false);
        ASSERT_TRUE(overlays->gateOpen()) << "a tap on the banner asks a grown-up";
        // The gate would otherwise stay open and take the presses of the next case. Dismissing
        // sets no lock, so the next banner tap can open it again.
        engine.app().gate().dismiss();
        ads().banner().removeBanner();
        idle(0.05);
        EXPECT_TRUE(overlays->bannerRect().empty());
        EXPECT_FALSE(ads().bannerRect());
        EXPECT_EQ(overlays->playArea(), (ScreenRect{0, 0, float(c.width), float(c.height)}));
    }
}

TEST_F(AdvertOverlays, TheBannerWaitsForTheFingerToLift) {
    // y 20 lies inside the strip that a bottom banner will take, 0 to 50, so the finger is just
    // where the play area would shrink.
    frame(640, 20, true);
    ads().banner().showBanner(BannerPosition::BottomCentre, 0);
    // The position is passed on because idle() would otherwise move the pointer to its default
    // place.
    idle(SimulatedAdverts::kQuickLoadSeconds + 0.1, 640, 20);
    EXPECT_TRUE(overlays->bannerRect().empty()) << "the play area never moves under a finger";
    EXPECT_TRUE(game.held);
    frame(640, 20, false);
    EXPECT_FALSE(overlays->bannerRect().empty());
}

// Adds the steps of a grown-up at the gate: open it with a link, read the expected answer from the
// gate and tap the digits on the pad.
struct GateFixture : AdvertOverlays {
    // The short idle lets the overlays bring the gate up. An ASSERT_ failing here ends only this
    // helper, not the test that called it.
    void openLink(const std::string& url = "https://example.com/privacy") {
        ASSERT_TRUE(engine.app().openLink(url));
        idle(0.05);
        ASSERT_TRUE(overlays->gateOpen());
    }
    std::string answer() { return engine.app().gate().question().answerDigits(); }
    // Taps through the real buttons rather than calling the gate, so layout and hit areas are
    // covered too.
    void type(const std::string& digits) {
        for (char d : digits)
            tap(overlays->digitButton(d - '0'));
    }
    // Two digits that are not the answer.
    std::string wrong() { return answer() == "10" ? "11" : "10"; }
};

TEST_F(GateFixture, TheRightAnswerLetsTheLinkThrough) {
    openLink();
    EXPECT_TRUE(launched.empty());
    std::string a = answer();
    ASSERT_EQ(a.size(), 2u);
    // One digit is only kept; the answer is judged when the second arrives.
    type(a.substr(0, 1));
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(engine.app().gate().typed(), a.substr(0, 1));
    type(a.substr(1));
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_EQ(engine.app().launchedLinks(), launched);
    EXPECT_FALSE(overlays->gateOpen());
    EXPECT_FALSE(game.pressed || game.held || game.released) << "the grown-up's taps never reach the game";
}

TEST_F(GateFixture, AWrongAnswerClosesAndLocksForTenSeconds) {
    openLink();
    type(wrong());
    EXPECT_FALSE(overlays->gateOpen());
    EXPECT_TRUE(launched.empty());
    // A digit counts on release, and that was the last frame run, so the lock has not begun to
    // count down.
    EXPECT_DOUBLE_EQ(engine.app().gate().lockedFor(), ParentalGate::kLockSeconds);
    idle(ParentalGate::kLockSeconds - 0.5);
    // Holds whether the link is refused outright or taken with no gate showing. At this point 9.5
    // of the ten seconds have passed.
    EXPECT_FALSE(engine.app().openLink("https://example.com/privacy") && overlays->gateOpen());
    idle(0.1);
    EXPECT_FALSE(overlays->gateOpen()) << "locked: the request is dropped";
    // 9.5 + 0.1 + 0.5 is 10.1 s in all, just past the lock.
    idle(0.5);
    EXPECT_EQ(engine.app().gate().lockedFor(), 0);
    openLink();
    type(answer());
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/privacy"});
}

TEST_F(GateFixture, EachOpeningAsksANewQuestion) {
    std::vector<std::string> asked;
    for (int i = 0; i < 12; ++i) {
        openLink();
        asked.push_back(engine.app().gate().question().text());
        EXPECT_TRUE(asked.back().starts_with("Type the answer: ")) << asked.back();
        // Leaves by the X. As that sets no lock, the next round can open the gate at once.
        tap(overlays->closeButton());
        EXPECT_FALSE(overlays->gateOpen());
        EXPECT_EQ(engine.app().gate().lockedFor(), 0) << "leaving is not a wrong answer";
        if (i > 0) {
            EXPECT_NE(asked[size_t(i)], asked[size_t(i - 1)]);
        }
    }
    // unique() drops only neighbours that are equal, hence the sort. At least 6 different
    // questions must appear among the 12.
    std::sort(asked.begin(), asked.end());
    EXPECT_GE(std::unique(asked.begin(), asked.end()) - asked.begin(), 6);
}

TEST_F(GateFixture, HoldingTappingElsewhereAndSlidingNeverPass) {
    openLink();
    // Holding anywhere, on a digit too, for long.
    ScreenRect d = overlays->digitButton(answer()[0] - '0');
    // 300 frames are 5 s at each place. The button is not lifted between them, so this is one long
    // press that slides onto the digit.
    for (float x : {640.0f, d.centreX()})
        for (int i = 0; i < 300; ++i)
            frame(x, d.centreY(), true);
    frame(10, 10, false); // released off the digit: no digit typed
    EXPECT_EQ(engine.app().gate().typed(), "");
    // Taps all over the panel but on the pad.
    for (float x = 20; x < 1280; x += 97) {
        for (float y : {20.0f, 500.0f, 560.0f, 700.0f}) {
            // Leaves out the top right corner, where the X would close the gate: a point is tapped
            // if it is left of the button or below it.
            if (x < overlays->closeButton().x || y < overlays->closeButton().y) tap(x, y);
        }
    }
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(overlays->gateOpen());
    EXPECT_EQ(engine.app().gate().typed(), "");
    EXPECT_FALSE(game.pressed || game.held);
}

TEST_F(GateFixture, AGateTheGameAsksForPassesOnceOrIsDismissed) {
    int passed = 0;
    ASSERT_TRUE(engine.app().requestGate([&] { ++passed; }));
    idle(0.05);
    ASSERT_TRUE(overlays->gateOpen());
    // The refused action adds 100, so running it by mistake would show up in the count.
    EXPECT_FALSE(engine.app().requestGate([&] { passed += 100; })) << "one request at a time";
    type(answer());
    EXPECT_EQ(passed, 1);
    EXPECT_TRUE(launched.empty()) << "not a link";
    // Passing frees the gate for a new request; this one is dismissed, so its action must not run
    // and the count stays at 1.
    EXPECT_TRUE(engine.app().requestGate([&] { ++passed; }));
    idle(0.05);
    tap(overlays->closeButton());
    EXPECT_FALSE(overlays->gateOpen());
    EXPECT_EQ(passed, 1);
}

TEST_F(GateFixture, TheXAndTheBackKeyDismissWithoutOpening) {
    openLink();
    tap(overlays->closeButton());
    EXPECT_FALSE(overlays->gateOpen());

    openLink();
    // The key closes the gate in the frame it goes down.
    frame(10, 10, false, true);
    EXPECT_FALSE(game.backPressed) << "the back key is the gate's while it is up";
    EXPECT_FALSE(overlays->gateOpen());
    frame(10, 10, false, false);
    EXPECT_TRUE(launched.empty());
}

// The same frame loop as in the fixture, but with overlays built for a script, which has nobody to
// close an advert.
TEST(ScriptedOverlays, AdvertsCloseThemselvesAndLetPressesByButTheGateHolds) {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    SimulatedAdverts& sim = ads().useSimulated(AdsMode::Ready);
    std::vector<std::string> launched;
    engine.app().setLinkOpener([&](const std::string& url) { launched.push_back(url); });
    PlatformOverlays overlays(engine, false);
    Input player, game;
    auto frame = [&](bool held) {
        player = player.next(held, false);
        player.x = 640, player.y = 360;
        game = overlays.update(player, kWidth, kHeight);
        engine.tick(game);
        overlays.afterFrame();
    };
    sim.loadInterstitial();
    // 40 frames, two thirds of a second, for the advert to load.
    for (int i = 0; i < 40; ++i)
        frame(false);
    sim.showInterstitial();
    frame(false);
    // Pressed in the middle of the window while the advert is up: here the press still reaches the
    // game, so a script's taps are not lost.
    frame(true);
    EXPECT_TRUE(game.pressed);
    frame(false);
    // The length of a video and two frames to spare, after which the advert must have gone without
    // a tap.
    for (int i = 0; i < int(SimulatedAdverts::kVideoSeconds * 60) + 2; ++i)
        frame(false);
    EXPECT_EQ(sim.showing(), SimulatedAdverts::Showing::Nothing);
    engine.app().openLink("https://example.com/store");
    frame(false);
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(overlays.gateOpen()) << "as for a person";
    // The same press as before, but the gate keeps it from the game even in a script run.
    frame(true);
    EXPECT_FALSE(game.pressed);
}

} // namespace
