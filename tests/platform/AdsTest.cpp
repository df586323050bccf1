// The advert services: the simulated services' load, show and close cycles in each mode, the
// failure rule around handlers, the counters of the dump, the engine's accessor and the test fake.
#include "platform/services/Ads.h"
#include "platform/services/SimulatedAds.h"
#include "support/FakeAds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

using namespace platform;

namespace {

using Strings = std::vector<std::string>;

// An engine whose simulated services report every event into `seen` as "<kind> <event>".
class SimulatedAdsTest : public ::testing::Test {
  protected:
    Engine engine;
    // Declared after the engine it refers to, so it is built later and ends first.
    Engine::Scope current{engine}; // the world is built and used between frames
    Strings seen;

    // Switches the current engine to simulated services in the given mode and returns them with
    // one recorder on each handler list. A test that needs its own handler to run before the
    // recorder has to call useSimulated itself.
    SimulatedAdverts& use(AdsMode mode) {
        SimulatedAdverts& s = ads().useSimulated(mode);
        s.addBannerHandler(recorder("banner"));
        s.addInterstitialHandler(recorder("interstitial"));
        return s;
    }
    // The kind is captured by value, as the handler outlives this call. The message argument is
    // dropped, so `seen` holds names and order only.
    AdvertEventHandler recorder(std::string kind) {
        return
            [this, kind](const std::string& name, const std::string&) { seen.push_back(kind + " " + name); };
    }
    // Time passes only through ticks. The length is rounded to the nearest whole number of frames,
    // so run(Engine::kFrameSeconds) is exactly one tick and rounding error cannot add or lose one.
    void run(double seconds) {
        for (long i = std::lround(seconds / Engine::kFrameSeconds); i > 0; --i)
            engine.tick(Input{});
    }
};

// The two waits bracket the load time: not ready after 0.4 s, ready after 0.6 s. Showing uses up
// the loaded advert, so a second load request is needed before it is ready again.
TEST_F(SimulatedAdsTest, InterstitialLoadsShowsClosesAndLoadsAgain) {
    SimulatedAdverts& s = use(AdsMode::Ready);
    s.loadInterstitial();
    run(0.4);
    EXPECT_FALSE(s.isInterstitialReady());
    run(0.2);
    ASSERT_TRUE(s.isInterstitialReady());
    EXPECT_EQ(seen, Strings({"interstitial onAdLoaded"}));

    s.showInterstitial();
    EXPECT_FALSE(s.isInterstitialReady());
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Interstitial);
    // Stops 0.1 s short of the timed close; the 0.2 s that follow cross it.
    run(SimulatedAdverts::kVideoSeconds - 0.1);
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Interstitial)
        << "headless close comes after a few seconds";
    run(0.2);
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Nothing);
    EXPECT_EQ(seen,
              Strings({"interstitial onAdLoaded", "interstitial onAdOpened", "interstitial onAdClosed"}));

    s.loadInterstitial();
    run(0.6);
    EXPECT_TRUE(s.isInterstitialReady());
    EXPECT_EQ(s.counters().interstitialLoads, 2);
    EXPECT_EQ(s.counters().interstitialsShown, 1);
}

TEST_F(SimulatedAdsTest, ShowingAdvertWaitsForThePlayerWhenAutoCloseIsOff) {
    SimulatedAdverts& s = use(AdsMode::Ready);
    // Zero switches the timed close off, so the advert is still up after a minute and goes only
    // through closeAdvert. That call changes showing() at once, while the closed event reaches the
    // handlers in the next tick.
    s.setAutoClose(0);
    s.loadInterstitial();
    run(0.6);
    s.showInterstitial();
    run(60);
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Interstitial);
    s.closeAdvert();
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Nothing);
    EXPECT_EQ(seen.back(), "interstitial onAdOpened") << "events wait for the main loop";
    run(Engine::kFrameSeconds);
    EXPECT_EQ(seen.back(), "interstitial onAdClosed");
}

// A show request without a loaded advert is dropped, not kept for later: both come too early, and
// when the load completes within the following second nothing opens.
TEST_F(SimulatedAdsTest, NothingShowsWithoutAReadyInterstitial) {
    SimulatedAdverts& s = use(AdsMode::Ready);
    s.showInterstitial();
    s.loadInterstitial();
    s.showInterstitial(); // still loading
    run(1);
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Nothing);
    EXPECT_EQ(s.counters().interstitialsShown, 0);
    EXPECT_EQ(seen, Strings({"interstitial onAdLoaded"}));
}

// The two flags are each checked against the interstitial, a video placement and the banner, so in
// every mode the three kinds are expected to become ready, or stay unready, together.
struct ModeCase {
    AdsMode mode;
    bool readyAfterOneSecond;
    bool readyAfterSevenSeconds;
    Strings events; // after one load request and one banner, seven seconds on
};

class SimulatedAdsModeTest : public SimulatedAdsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SimulatedAdsModeTest, LoadTimesAndOutcomesFollowTheMode) {
    const ModeCase& c = GetParam();
    SimulatedAdverts& s = use(c.mode);
    // The banner is asked for before the interstitial, and the expected events keep that order.
    s.showBanner(BannerPosition::BottomCentre, 0);
    s.loadInterstitial();
    // Video placements load only after initialise, so without this call isReady would stay false
    // in every mode.
    s.initialise("game", false);
    run(1);
    EXPECT_EQ(s.isInterstitialReady(), c.readyAfterOneSecond);
    EXPECT_EQ(s.isReady(), c.readyAfterOneSecond);
    EXPECT_EQ(s.bannerVisible(), c.readyAfterOneSecond);
    run(6);
    EXPECT_EQ(s.isInterstitialReady(), c.readyAfterSevenSeconds);
    EXPECT_EQ(s.isReady(VideoAdverts::kRewardedPlacement), c.readyAfterSevenSeconds);
    EXPECT_EQ(s.bannerVisible(), c.readyAfterSevenSeconds);
    EXPECT_EQ(seen, c.events);
}

// Slow differs from Ready only in time, becoming ready somewhere between one and seven seconds.
// Fail reports one failure for each request and does not retry by itself, while Off reports
// nothing, not even a failure.
INSTANTIATE_TEST_SUITE_P(
    Modes, SimulatedAdsModeTest,
    ::testing::Values(
        ModeCase{AdsMode::Ready, true, true, {"banner onAdLoaded", "interstitial onAdLoaded"}},
        ModeCase{AdsMode::Slow, false, true, {"banner onAdLoaded", "interstitial onAdLoaded"}},
        ModeCase{AdsMode::Fail, false, false, {"banner onAdFailedToLoad", "interstitial onAdFailedToLoad"}},
        ModeCase{AdsMode::Off, false, false, {}}));

TEST_F(SimulatedAdsTest, FailModeAnswersEveryLoadOnTheNextFrameSoRetriesDoNotRecurse) {
    SimulatedAdverts& s = use(AdsMode::Fail);
    // Like the game's facade: a failed load is answered at once with a new load.
    s.addInterstitialHandler([&](const std::string& name, const std::string&) {
        // Were the failure reported from inside loadInterstitial, this handler would call it again
        // without end. As each answer waits for the next frame, the retries advance one per tick.
        if (name == "onAdFailedToLoad") s.loadInterstitial();
    });
    s.loadInterstitial();
    run(10 * Engine::kFrameSeconds);
    EXPECT_EQ(seen, Strings(10, "interstitial onAdFailedToLoad"));
    // The first request plus one retry in each of the ten frames makes 11 loads; the last is still
    // unanswered, which is why only 10 failures were seen.
    EXPECT_EQ(s.counters().interstitialLoads, 11);
    EXPECT_FALSE(s.isInterstitialReady());
}

// Every request is accepted without an error and simply has no effect, so callers need no special
// case for this mode. Thirty seconds is far beyond the load times of the other modes.
TEST_F(SimulatedAdsTest, OffModeIsUnsupportedAndNeverReady) {
    SimulatedAdverts& s = use(AdsMode::Off);
    EXPECT_FALSE(s.isSupported());
    s.initialise("game", true);
    s.loadInterstitial();
    s.showBanner(BannerPosition::TopCentre, 0);
    run(30);
    EXPECT_FALSE(s.isInterstitialReady());
    EXPECT_FALSE(s.isReady());
    EXPECT_FALSE(s.isReady(VideoAdverts::kRewardedPlacement));
    EXPECT_FALSE(s.bannerVisible());
    EXPECT_TRUE(seen.empty());
}

// Removing the banner also cancels its pending load, so no loaded event arrives for a banner
// nobody wants. The second half shows that the cancellation does not stick: a new request loads as
// usual and keeps its position and margin.
TEST_F(SimulatedAdsTest, BannerRemovedBeforeItLoadsStaysAway) {
    SimulatedAdverts& s = use(AdsMode::Ready);
    s.showBanner(BannerPosition::TopCentre, 0);
    s.removeBanner();
    run(1);
    EXPECT_FALSE(s.bannerVisible());
    EXPECT_TRUE(seen.empty());

    s.showBanner(BannerPosition::TopCentre, 12);
    run(1);
    EXPECT_TRUE(s.bannerVisible());
    EXPECT_EQ(s.bannerPosition(), BannerPosition::TopCentre);
    EXPECT_EQ(s.bannerMargin(), 12);
}

struct VideoCase {
    const char* name;
    AdsMode mode;
    double closeAfter; // < 0: left to close by itself
    VideoResult expected;
};

class SimulatedVideoTest : public SimulatedAdsTest, public ::testing::WithParamInterface<VideoCase> {};

// The result depends on how long the video ran, not on who closed it: closing after kVideoSeconds
// still counts as finished, closing after 1 s as skipped. Where no video can be shown the callback
// is still called, with Failed, so a caller waiting for it is not left hanging.
TEST_P(SimulatedVideoTest, RewardedVideoReportsItsResultOnce) {
    const VideoCase& c = GetParam();
    SimulatedAdverts& s = use(c.mode);
    s.initialise("game", true);
    run(1);
    std::vector<VideoResult> results;
    s.show(VideoAdverts::kRewardedPlacement, [&](VideoResult r) { results.push_back(r); });
    if (c.closeAfter >= 0) {
        run(c.closeAfter);
        s.closeAdvert();
    }
    // Long enough for a video left alone to close by itself, and for a wrongly repeated result to
    // turn up. Comparing the whole list catches a missing result as well as a second one.
    run(5);
    EXPECT_EQ(results, std::vector<VideoResult>{c.expected});
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Nothing);
}

INSTANTIATE_TEST_SUITE_P(Results, SimulatedVideoTest,
                         ::testing::Values(VideoCase{"WatchedToTheEnd", AdsMode::Ready, -1,
                                                     VideoResult::Finished},
                                           VideoCase{"ClosedAfterItsEnd", AdsMode::Ready,
                                                     SimulatedAdverts::kVideoSeconds, VideoResult::Finished},
                                           VideoCase{"ClosedEarly", AdsMode::Ready, 1, VideoResult::Skipped},
                                           VideoCase{"NeverLoaded", AdsMode::Fail, -1, VideoResult::Failed},
                                           VideoCase{"Unsupported", AdsMode::Off, -1, VideoResult::Failed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdsTest, VideoPlacementsCountApartAndReloadAfterShowing) {
    SimulatedAdverts& s = use(AdsMode::Ready);
    EXPECT_FALSE(s.isReady()) << "nothing loads before initialise";
    s.initialise("game", false);
    // The second call changes nothing for the placements but is still counted, hence videoInits of
    // 2 below.
    s.initialise("other", true); // ignored
    run(0.6);
    ASSERT_TRUE(s.isReady());
    EXPECT_FALSE(s.isReady("elsewhere"));

    // A null callback is allowed for callers that do not need the result.
    s.show(VideoAdverts::kDefaultPlacement, nullptr);
    EXPECT_EQ(s.showing(), SimulatedAdverts::Showing::Video);
    EXPECT_EQ(s.showingPlacement(), "video");
    EXPECT_FALSE(s.isReady());
    std::vector<VideoResult> whileShowing;
    // The first video is still up, so this request is refused with Failed. It does not count as
    // shown: rewardedShown ends at 1, from the later request alone.
    s.show(VideoAdverts::kRewardedPlacement, [&](VideoResult r) { whileShowing.push_back(r); });
    // Covers the whole video and then the reload, which starts only once the video has closed.
    run(SimulatedAdverts::kVideoSeconds + 0.6);
    EXPECT_EQ(whileShowing, std::vector<VideoResult>{VideoResult::Failed}) << "one advert at a time";
    EXPECT_TRUE(s.isReady()) << "the placement reloads once closed";

    s.show(VideoAdverts::kRewardedPlacement, nullptr);
    const AdvertCounters& n = s.counters();
    EXPECT_EQ(n.videoInits, 2);
    EXPECT_EQ(n.videosShown, 1);
    EXPECT_EQ(n.rewardedShown, 1);
}

TEST_F(SimulatedAdsTest, HandlersRegisteredTwiceAreCalledTwice) {
    SimulatedAdverts& s = use(AdsMode::Ready);
    // use() has already added one recorder, so this is a second registration under the same label.
    // Handlers are not merged, but the event counter goes up once per event, not once per handler.
    s.addInterstitialHandler(recorder("interstitial"));
    s.loadInterstitial();
    run(0.6);
    EXPECT_EQ(seen, Strings(2, "interstitial onAdLoaded"));
    EXPECT_EQ(s.counters().events, Strings({"onAdLoaded"})) << "the event was reported once";
}

TEST_F(SimulatedAdsTest, FailingHandlerIsLoggedAndTheOthersStillRun) {
    SimulatedAdverts& s = ads().useSimulated(AdsMode::Ready);
    // The throwing handler is registered first, so the recorder's entry proves that the remaining
    // handlers run after the exception.
    s.addInterstitialHandler(
        [](const std::string&, const std::string&) { throw MissingObject("no facade"); });
    s.addInterstitialHandler(recorder("interstitial"));
    std::vector<VideoResult> results;
    s.initialise("game", false);
    // An unknown placement gets Failed. The callback stores the result before it throws, which
    // shows both that it was called once and that its exception is logged instead of leaving the
    // tick.
    s.show("nowhere", [&](VideoResult r) {
        results.push_back(r);
        throw MissingComponent("no button");
    });
    s.loadInterstitial();
    run(0.6);
    EXPECT_EQ(seen, Strings({"interstitial onAdLoaded"}));
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Failed});
    EXPECT_TRUE(engine.log().contains("error: no facade"));
    EXPECT_TRUE(engine.log().contains("error: no button"));
}

TEST_F(SimulatedAdsTest, DumpCarriesWhatTheServicesReceived) {
    SimulatedAdverts& s = use(AdsMode::Ready);
    // Banner requests marked for a child, video requests not (counted as unmarked).
    s.setChildDirected(true);
    s.setNonPersonalised(true);
    s.setVideoAudience(true, false);
    s.showBanner(BannerPosition::TopCentre, 0);
    s.loadInterstitial();
    s.initialise("game", false);
    run(1);
    s.showInterstitial();
    run(SimulatedAdverts::kVideoSeconds + 0.1);
    s.show(VideoAdverts::kRewardedPlacement, nullptr);

    nlohmann::json dump = {{"scene", 0}};
    // Comparing the complete "ads" object makes an added, renamed or missing key fail too. Its
    // events are those of the banner and the interstitial; the rewarded video shows up only in
    // rewardedShown.
    ads().writeDump(dump);
    EXPECT_EQ(dump["scene"], 0) << "other keys are kept";
    EXPECT_EQ(dump["ads"], nlohmann::json::parse(R"({
        "bannerShown": true, "bannerPosition": "top", "interstitialLoads": 1, "interstitialsShown": 1,
        "videoInits": 1, "videosShown": 0, "rewardedShown": 1, "unmarkedRequests": 2,
        "events": ["onAdLoaded", "onAdLoaded", "onAdOpened", "onAdClosed"], "bannerRect": null})"))
        << "no overlays drew the banner";
    ads().setBannerRect(ScreenRect{0, 670, 1280, 50});
    ads().writeDump(dump);
    EXPECT_EQ(dump["ads"]["bannerRect"], nlohmann::json::parse(R"({"x": 0, "y": 670, "w": 1280, "h": 50})"));

    // After a removal the dump still gives the position last asked for, here "bottom", so
    // bannerShown has to be read along with it.
    s.removeBanner();
    s.showBanner(BannerPosition::BottomCentre, 0);
    s.removeBanner();
    ads().writeDump(dump);
    EXPECT_EQ(dump["ads"]["bannerShown"], false);
    EXPECT_EQ(dump["ads"]["bannerPosition"], "bottom");
}

// Names are matched exactly: a capital letter, a trailing space or an extra letter gives no mode
// at all instead of a default.
TEST(AdsMode, ParsesTheFourModeNamesOnly) {
    EXPECT_EQ(parseAdsMode("ready"), AdsMode::Ready);
    EXPECT_EQ(parseAdsMode("slow"), AdsMode::Slow);
    EXPECT_EQ(parseAdsMode("fail"), AdsMode::Fail);
    EXPECT_EQ(parseAdsMode("off"), AdsMode::Off);
    for (const char* bad : {"", "Ready", "on", "ready ", "fails"})
        EXPECT_EQ(parseAdsMode(bad), std::nullopt) << '"' << bad << '"';
}

TEST(AdvertServices, EngineStartsWithSimulatedServicesInReadyModeAndTakesAFake) {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    ASSERT_NE(ads().simulated(), nullptr);
    ads().banner().loadInterstitial();
    for (int i = 0; i < 40; ++i)
        engine.tick(Input{});
    EXPECT_TRUE(ads().banner().isInterstitialReady());

    auto fake = std::make_shared<FakeAdverts>();
    // One object stands in for both the banner and the video services, so the calls to either land
    // in a single list, in order.
    ads().install(fake, fake);
    EXPECT_EQ(ads().simulated(), nullptr);
    ads().banner().loadInterstitial();
    ads().video().show("video", nullptr);
    EXPECT_EQ(fake->calls, Strings({"loadInterstitial", "show video"}));
    nlohmann::json dump;
    ads().writeDump(dump);
    // The load counted by the simulated services before the swap does not carry over, and the
    // fake's own calls are not counted; they are found in its `calls` list.
    EXPECT_EQ(dump["ads"]["interstitialLoads"], 0);
    // Both services must be present; a null one is rejected when it is installed, not at its first
    // use.
    EXPECT_THROW(ads().install(nullptr, fake), std::invalid_argument);
}

TEST(FakeAdverts, RecordsCallsAnswersFromFlagsAndFiresByHand) {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    FakeAdverts fake;
    Strings seen;
    auto record = [&](const std::string& name, const std::string& message) {
        seen.push_back(name + "|" + message);
    };
    fake.addInterstitialHandler(record);
    // The same handler goes in twice on purpose: firing one interstitial event by hand must then
    // record it twice.
    fake.addInterstitialHandler(record);
    fake.addRewardedVideoHandler(record);
    fake.setChildDirected(true);
    fake.initialiseUnits("b-id", "i-id");
    fake.showBanner(BannerPosition::TopCentre, 0);
    EXPECT_FALSE(fake.isInterstitialReady());
    fake.interstitialReady = true;
    EXPECT_TRUE(fake.isInterstitialReady());
    // Readiness is looked up by placement name. Asking without a name means the default placement,
    // which is not in the list, and is recorded as plain "isReady".
    fake.readyPlacements = {"rewardedVideo"};
    EXPECT_FALSE(fake.isReady());
    EXPECT_TRUE(fake.isReady("rewardedVideo"));
    EXPECT_EQ(fake.calls,
              Strings({"addInterstitialHandler", "addInterstitialHandler", "addRewardedVideoHandler",
                       "setChildDirected true", "initialiseUnits b-id i-id", "showBanner top 0",
                       "isInterstitialReady", "isInterstitialReady", "isReady", "isReady rewardedVideo"}));
    // Counting goes by the call's name without its arguments, so "isReady" and "isReady
    // rewardedVideo" both match.
    EXPECT_EQ(fake.count("isReady"), 2);
    EXPECT_EQ(fake.count("show"), 0) << "a name, not a prefix: showBanner is another call";
    EXPECT_EQ(fake.count("isInterstitialReady"), 2);

    fake.fireInterstitial("onAdClosed");
    fake.fireRewardedVideo("onAdOpened", "m");
    fake.fireBanner("onAdLoaded"); // no banner handlers
    // The part after the bar is the message, empty when the event is fired without one. The banner
    // event leaves no entry, since firing into an empty handler list does nothing.
    EXPECT_EQ(seen, Strings({"onAdClosed|", "onAdClosed|", "onAdOpened|m"}));
}

// Results go to the waiting callbacks in first-in, first-out order. Each label includes the result
// only when it is the expected one, so a swapped order would show up in the strings.
TEST(FakeAdverts, ReportsVideoResultsInShowOrder) {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    FakeAdverts fake;
    std::vector<std::string> results;
    fake.show("rewardedVideo",
              [&](VideoResult r) { results.push_back(r == VideoResult::Skipped ? "a skipped" : "a"); });
    // A show without a callback still takes its place in the queue: it absorbs the Failed result,
    // and Finished then reaches the third request.
    fake.show("video", nullptr);
    fake.show("rewardedVideo",
              [&](VideoResult r) { results.push_back(r == VideoResult::Finished ? "c finished" : "c"); });
    EXPECT_EQ(fake.pendingVideos(), 3u);
    fake.reportVideo(VideoResult::Skipped);
    fake.reportVideo(VideoResult::Failed);
    fake.reportVideo(VideoResult::Finished);
    EXPECT_EQ(results, Strings({"a skipped", "c finished"}));
    // The queue is empty after three reports, so a fourth is a mistake in the test using the fake
    // and throws.
    EXPECT_THROW(fake.reportVideo(VideoResult::Finished), std::logic_error);
}

} // namespace
