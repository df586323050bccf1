// The advertising facade and its button entry points on the test fake of the services: setup on
// activation, Instance finding the placed facade, every request and its ready checks, the rewarded
// video's callback, the event handlers and the spaced-out retry of failed interstitial loads; and
// on the simulated services in the real title scene, what reaches them (the dump's "ads").
#include "ads/AdsHandler.h"
#include "ads/GamePlay.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using game::AdsHandler;
using game::GamePlay;
using gametest::GameFixture;
using Strings = std::vector<std::string>;

// Tests here talk to a recording fake that writes each service call as one string, in order. The
// fake is installed while the fixture is built, before a test body can create a facade.
class Facade : public GameFixture {
  protected:
    platform::FakeAdverts& fake = useFakeAds();

    // A facade with the test settings on a new scene object, activated by the next frame.
    AdsHandler& facade(bool top = false) {
        // Activation waits for the next frame, so the settings assigned below are in place when
        // the facade sets itself up. A caller that needs the setup calls must therefore run a
        // frame itself.
        AdsHandler& h = engine.create("Ads")->add<AdsHandler>();
        h.BannerID = "banner-1";
        h.IntestitialID = "inter-1";
        h.VideoAdGameIdAndroid = "game-1";
        h.bannerPositionTop = top;
        h.TestMode = true;
        return h;
    }
    // A facade placed and activated, with the calls of its setup forgotten.
    AdsHandler& place(bool top = false) {
        AdsHandler& h = facade(top);
        frames(1);
        // Drops the calls made by activation, so a test that compares whole lists sees just the
        // requests it makes afterwards.
        fake.calls.clear();
        return h;
    }
    GamePlay& buttons() { return engine.create("Buttons")->add<GamePlay>(); }
    // Reading empties the list, so two successive expectations each cover the requests made since
    // the previous one.
    Strings calls() {
        Strings c = fake.calls;
        fake.calls.clear();
        return c;
    }
};

// The whole list is compared, so an extra, missing or reordered call fails. The order matters most
// for the child marks: they come before the units are initialised and the banner is shown, and the
// video mark comes before the video service is initialised.
TEST_F(Facade, ActivationSetsUpBothServicesInOrderAndKeepsItsObject) {
    AdsHandler& h = facade();
    platform::Object* o = &h.object();
    frames(1);
    EXPECT_EQ(fake.calls, Strings({"addBannerHandler", "addInterstitialHandler", "addRewardedVideoHandler",
                                   "setChildDirected true", "setNonPersonalised true", "setTesting true",
                                   "initialiseUnits banner-1 inter-1", "showBanner bottom 0",
                                   "isInterstitialReady", "loadInterstitial", "setVideoAudience true true",
                                   "isSupported", "initialise game-1 true"}));
    EXPECT_TRUE(o->keptAcrossLoads());
}

// Nothing but the position is set on this facade, so the test counts one call instead of comparing
// a list that would carry the other settings.
TEST_F(Facade, BannerGoesToTheTopWhenAskedFor) {
    platform::ObjectRef o = engine.create("Ads");
    o->add<AdsHandler>().bannerPositionTop = true;
    frames(1);
    EXPECT_EQ(fake.count("showBanner top 0"), 1);
}

TEST_F(Facade, InstanceIsThePlacedFacade_SoButtonsKeepItsSettings) {
    AdsHandler& placed = place(/*top=*/true);
    EXPECT_EQ(&AdsHandler::Instance(), &placed);
    GamePlay& b = buttons();
    b.MyBanner();
    b.LoadVideoAds();
    // No child marks appear here, because the placed facade sent them during activation, before
    // place cleared the list. The top position and "game-1" show that the buttons use the placed
    // facade's settings.
    EXPECT_EQ(calls(), Strings({"showBanner top 0", "isSupported", "initialise game-1 true"}));
}

TEST_F(Facade, InstanceWithoutAPlacedFacadeIsAPlainOne) {
    AdsHandler& plain = AdsHandler::Instance();
    EXPECT_FALSE(plain.isLive());
    EXPECT_TRUE(plain.BannerID.empty() && plain.VideoAdGameIdAndroid.empty());
    EXPECT_FALSE(plain.bannerPositionTop || plain.TestMode);
    GamePlay& b = buttons();
    b.MyBanner();
    b.LoadVideoAds();
    // The marks stand in front of the first request to each service: two before the banner, one
    // before the video support check. They come with the request itself, as no activation has run.
    EXPECT_EQ(calls(), Strings({"setChildDirected true", "setNonPersonalised true", "showBanner bottom 0",
                                "setVideoAudience true true", "isSupported", "initialise  false"}))
        << "even a plain facade's first request is marked for a child";
    EXPECT_EQ(fake.count("addBannerHandler"), 0) << "a plain facade is never set up";
}

TEST_F(Facade, InstanceFallsBackToAPlainOneWhenThePlacedOneIsGone) {
    AdsHandler& placed = place(true);
    // The name is the one facade() gives the object. The frame after it lets the destruction take
    // effect before Instance looks again.
    engine.destroy(engine.find("Ads"));
    frames(1);
    AdsHandler& now = AdsHandler::Instance();
    EXPECT_NE(&now, &placed);
    // The destroyed facade had this set to true, so false shows that its settings were not carried
    // over.
    EXPECT_FALSE(now.bannerPositionTop);
}

// One row of the request table. The operation is a member pointer, so a single test body can run
// them all, and calls is the exact list expected from the fake.
struct Request {
    const char* name;
    void (AdsHandler::*op)();
    bool interstitialReady;
    Strings calls;
};

class FacadeRequests : public Facade, public ::testing::WithParamInterface<Request> {};

TEST_P(FacadeRequests, AskTheServiceOnlyWhatItsStateCallsFor) {
    const Request& r = GetParam();
    AdsHandler& h = place();
    // Set after place, since activation itself asks whether an interstitial is ready and would
    // otherwise meet the row's state too early.
    fake.interstitialReady = r.interstitialReady;
    fake.readyPlacements = {"video"};
    (h.*r.op)();
    EXPECT_EQ(calls(), r.calls);
}

// Asking to show with none ready leads to the same calls as asking to load: the request turns into
// a load and nothing is shown. The names become part of the test names, so they must be unique and
// hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacadeRequests,
    ::testing::Values(
        Request{"ShowReady", &AdsHandler::ShowIntestitial, true, {"isInterstitialReady", "showInterstitial"}},
        Request{"ShowNoneReady",
                &AdsHandler::ShowIntestitial,
                false,
                {"isInterstitialReady", "loadInterstitial"}},
        Request{"LoadWhenReady", &AdsHandler::loadInterstitial, true, {"isInterstitialReady"}},
        Request{"LoadNoneReady",
                &AdsHandler::loadInterstitial,
                false,
                {"isInterstitialReady", "loadInterstitial"}},
        Request{"RemoveBanner", &AdsHandler::RemoveBanner, false, {"removeBanner"}},
        Request{"ShowVideo", &AdsHandler::ShowVideoAd, false, {"isReady", "show video"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No placement is ready after place, so ShowVideoAd stops at its ready check. LoadVideoAd likewise
// stops once support is denied, with no initialise call following.
TEST_F(Facade, VideoRequestsDoNothingWhenNothingIsReadyOrSupported) {
    AdsHandler& h = place();
    h.ShowVideoAd();
    EXPECT_EQ(calls(), Strings({"isReady"}));
    fake.supported = false;
    h.LoadVideoAd();
    EXPECT_EQ(calls(), Strings({"isSupported"}));
}

// One outcome of a rewarded video. The result is empty in the row where nothing is ready, because
// no video was shown that could report one.
struct Rewarded {
    const char* name;
    bool ready;
    std::optional<platform::VideoResult> result;
    Strings log; // what ShowResult writes
};

class FacadeRewarded : public Facade, public ::testing::WithParamInterface<Rewarded> {};

TEST_P(FacadeRewarded, CallbackHearsOnceWhetherTheVideoWasWatched) {
    const Rewarded& r = GetParam();
    place();
    if (r.ready) fake.readyPlacements = {"rewardedVideo"};
    int calledBack = 0;
    // Two requests are made: this one with a counting callback and ShowResult with the button's
    // own. That is why two shows are expected when the placement is ready.
    AdsHandler::PlayRewardedVideoAd([&](bool) { ++calledBack; });
    buttons().ShowResult();
    EXPECT_EQ(fake.count("show rewardedVideo"), r.ready ? 2 : 0);
    if (r.result) {
        // Reported twice on purpose: a callback kept after its first result would raise the
        // counter to 2 or write a second log line.
        fake.reportVideo(*r.result);
        fake.reportVideo(*r.result);
    }
    EXPECT_EQ(calledBack, r.ready ? 1 : 0);
    Strings said;
    // Both outcome lines of ShowResult end in "show.", so this filter keeps them and leaves other
    // log lines out of the comparison.
    for (const std::string& line : log())
        if (line.ends_with("show.")) said.push_back(line);
    EXPECT_EQ(said, r.log);
}

// Finished alone counts as watched; Skipped and Failed give the same refusal line. With nothing
// ready the callback is not called at all, so no line is expected.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FacadeRewarded,
    ::testing::Values(Rewarded{"Finished", true, platform::VideoResult::Finished, {"yes it show."}},
                      Rewarded{"Skipped", true, platform::VideoResult::Skipped, {"no i not show."}},
                      Rewarded{"Failed", true, platform::VideoResult::Failed, {"no i not show."}},
                      Rewarded{"NotReady", false, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// All three buttons are pressed before the list is read, so the comparison also shows that none of
// them causes calls beyond its own request.
TEST_F(Facade, GamePlayForwardsEveryButtonToTheFacade) {
    place();
    fake.interstitialReady = true;
    fake.readyPlacements = {"video"};
    GamePlay& b = buttons();
    b.HideMyBanner();
    b.MyInteristial();
    b.VideoAds();
    EXPECT_EQ(calls(),
              Strings({"removeBanner", "isInterstitialReady", "showInterstitial", "isReady", "show video"}));
}

TEST_F(Facade, EventHandlersLogAndReloadAfterAClosedInterstitialAtOnce) {
    place();
    fake.fireBanner("onAdLoaded", "");
    fake.fireInterstitial("onAdOpened", "m1");
    fake.fireInterstitial("onAdLeftApplication", "m2");
    fake.fireInterstitial("onAdLoaded", "m3");
    fake.fireRewardedVideo("onAdRewarded", "m4");
    // Counted before the close event is fired, because from then on a load is expected.
    EXPECT_EQ(fake.count("loadInterstitial"), 0) << "other events only log";
    fake.fireInterstitial("onAdClosed", "m5");
    EXPECT_EQ(calls(), Strings({"loadInterstitial"})) << "no ready check";
    EXPECT_EQ(log(), Strings({"handler onBannerEvent---onAdLoaded   ",
                              "handler onInterstitialEvent---onAdOpened   m1",
                              "handler onInterstitialEvent---onAdLeftApplication   m2",
                              "handler onInterstitialEvent---onAdLoaded   m3",
                              "handler onRewardedVideoEvent---onAdRewarded   m4",
                              "handler onInterstitialEvent---onAdClosed   m5"}));
}

// A service that fails every load as soon as it is asked; returns the game times of the loads
// asked for within `seconds`.
std::vector<double> failEveryLoad(platform::Engine& engine, platform::FakeAdverts& fake, double seconds) {
    std::vector<double> at;
    fake.calls.clear();
    // Starts the chain: this failure schedules the first retry, and each load seen in the loop is
    // failed in the same step, which schedules the next.
    fake.fireInterstitial("onAdFailedToLoad", "offline");
    const double end = engine.time() + seconds;
    while (engine.time() < end) {
        engine.tick(platform::Input{});
        // Counted before the list is cleared, so a load is recorded once. Two loads in one tick
        // would be entered twice, at the same time.
        int loads = fake.count("loadInterstitial");
        fake.calls.clear();
        for (int i = 0; i < loads; ++i) {
            at.push_back(engine.time());
            fake.fireInterstitial("onAdFailedToLoad", "offline");
        }
    }
    return at;
}

TEST_F(Facade, FailedLoadIsRetriedAfterADelayDoublingUpToAMinute) {
    place();
    const double t0 = engine.time();
    std::vector<double> at = failEveryLoad(engine, fake, 300);
    std::vector<double> gaps;
    // Starting from the time of the first failure makes the first gap the wait before the first
    // retry. The gaps are rounded because loads are noticed on ticks, slightly off the whole
    // second.
    double last = t0;
    for (double t : at)
        gaps.push_back(std::round(t - last)), last = t;
    // The doubling waits add up to 63 s, and three more of 60 s reach 243 s. The next retry would
    // fall at 303 s, past the 300 s watched, so nine gaps are expected.
    EXPECT_EQ(gaps, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    EXPECT_EQ(fake.count("loadInterstitial"), 0);
}

TEST_F(Facade, SuccessfulLoadStartsTheRetryDelayOverAndCancelsAPendingRetry) {
    AdsHandler& h = place();
    failEveryLoad(engine, fake, 20); // retries at 1, 3, 7 and 15 s: next wait 32 s
    EXPECT_EQ(h.retryDelay(), 32);
    fake.fireInterstitial("onAdLoaded");
    EXPECT_EQ(h.retryDelay(), AdsHandler::kFirstRetrySeconds);
    // The pending retry was due 31 s after the first failure, about 11 s from here, so 40 s is
    // long enough for it to show if it had survived.
    run(40);
    EXPECT_EQ(fake.count("loadInterstitial"), 0) << "the pending retry is dropped";
    // After the reset the waits are 1 s and 2 s, giving loads at 1 s and 3 s. A third would come
    // at 7 s, well after the 3.5 s watched.
    std::vector<double> at = failEveryLoad(engine, fake, 3.5);
    EXPECT_EQ(at.size(), 2u) << "1 s, then 2 s again";
}

// --- pacing of full-screen adverts ---

// One request at a moment of game time (seconds after the facade's activation), and whether the
// advert is shown; a shown advert closes at once.
struct Moment {
    double at;
    const char* kind; // "interstitial", "video" or "rewardedVideo"
    bool shown;
    bool held = false; // a finger is down when the request comes
};

// One pacing rule with the requests tried against it. firstAfter is the time that must pass before
// the first advert, minimumGap the time between two shown ones; zero turns either part off.
struct Pacing {
    const char* name;
    double firstAfter, minimumGap;
    std::vector<Moment> moments;
};

class FacadePacing : public Facade, public ::testing::WithParamInterface<Pacing> {};

// Checks that pacing takes away the show call and nothing else: the ready check is expected for a
// declined request too.
TEST_P(FacadePacing, ShowsOnlyWhatTheRuleAllowsAndChangesNoRequest) {
    const Pacing& p = GetParam();
    engine.app().settings.advertFirstAfterSeconds = p.firstAfter;
    engine.app().settings.advertMinimumGapSeconds = p.minimumGap;
    AdsHandler& h = place();
    const double start = engine.time();
    fake.interstitialReady = true;
    fake.readyPlacements = {"video", "rewardedVideo"};
    GamePlay& b = buttons();
    for (const Moment& m : p.moments) {
        std::string what = std::string(m.kind) + " at " + std::to_string(m.at);
        // Moments are counted from the facade's activation and must be listed in rising order,
        // since game time just runs forward.
        runUntil(start + m.at);
        if (m.held) press({0, 0, 0});
        engine.log().clear();
        fake.calls.clear();
        std::string kind = m.kind;
        if (kind == "interstitial") h.ShowIntestitial();
        if (kind == "video") h.ShowVideoAd();
        if (kind == "rewardedVideo") b.ShowResult();
        // The plain video asks for readiness without naming a placement, while the rewarded one
        // names its own, so the expected strings differ.
        Strings expected = {kind == "interstitial" ? "isInterstitialReady"
                            : kind == "video"      ? "isReady"
                                                   : "isReady rewardedVideo"};
        if (m.shown) expected.push_back(kind == "interstitial" ? "showInterstitial" : "show " + kind);
        EXPECT_EQ(calls(), expected) << what;
        Strings said = log();
        if (m.shown) {
            EXPECT_EQ(said, Strings{}) << what;
        } else if (kind == "rewardedVideo") {
            // A declined rewarded video still answers its callback, as not watched, so the
            // button's second line follows the pacing line.
            EXPECT_EQ(said, Strings({"advert paced: rewardedVideo not shown", "no i not show."})) << what;
        } else {
            EXPECT_EQ(said, Strings({"advert paced: " + kind + " not shown"})) << what;
        }
        // Ends the advert before the next moment: an interstitial by its close event, a video by
        // its result. The close also causes a reload, which the clearing at the next moment keeps
        // out of the comparison.
        if (m.shown && kind == "interstitial") fake.fireInterstitial("onAdClosed");
        if (m.shown && kind != "interstitial") fake.reportVideo(platform::VideoResult::Finished);
        if (m.held) release();
    }
}

// In the "Gap" row the advert shown at 1 s blocks the requests at 60 and 120.9 s, and 121.1 s is
// 120.1 s later, so it passes. Declined requests do not restart the gap, and all three kinds share
// it. In "FirstSeconds" 59.95 s is refused and exactly 60 s is allowed.
INSTANTIATE_TEST_SUITE_P(
    Moments, FacadePacing,
    ::testing::Values(
        // As shipped: every ready advert shows, one right after another.
        Pacing{"SettingsZero",
               0,
               0,
               {{0.1, "interstitial", true},
                {0.2, "video", true},
                {0.3, "rewardedVideo", true},
                {0.4, "interstitial", true}}},
        Pacing{"FirstSeconds",
               60,
               0,
               {{1, "interstitial", false},
                {59.9, "video", false},
                {59.95, "rewardedVideo", false},
                {60, "interstitial", true},
                {60.1, "video", true}}},
        Pacing{"Gap",
               0,
               120,
               {{1, "interstitial", true},
                {60, "video", false},
                {120.9, "rewardedVideo", false},
                {121.1, "video", true},
                {200, "interstitial", false},
                {241.2, "rewardedVideo", true}}},
        // A children's store: the first after a minute, then one each two minutes at most.
        Pacing{"ChildrensStore",
               60,
               120,
               {{30, "interstitial", false},
                {61, "interstitial", true},
                {150, "video", false},
                {181.1, "video", true},
                {250, "interstitial", false},
                {301.2, "interstitial", true}}},
        // A held finger never makes pacing decline: the overlay waits for it to lift instead.
        Pacing{"HeldPointer", 0, 0, {{0.5, "interstitial", true, true}, {0.6, "video", true, true}}},
        Pacing{"HeldPointerStillPaced", 10, 0, {{0.5, "interstitial", false, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The gap counts from the show, without waiting for a close event: the request after 20 s is
// inside the 30 s gap and refused, the one after 31 s passes.
TEST_F(Facade, AnAdvertWhoseCloseNeverComesStillSpacesTheNext) {
    engine.app().settings.advertMinimumGapSeconds = 30;
    AdsHandler& h = place();
    fake.interstitialReady = true;
    h.ShowIntestitial(); // never closed
    run(20);
    h.ShowIntestitial();
    EXPECT_EQ(fake.count("showInterstitial"), 1);
    run(11);
    h.ShowIntestitial();
    EXPECT_EQ(fake.count("showInterstitial"), 2);
}

// No facade is placed, so Instance gives a plain one that has no activation time to count from. At
// 4 s the request is refused, at 5.1 s it passes the 5 s limit.
TEST_F(Facade, ARunStartedPastTheTitleCountsFromItsStart) {
    engine.app().settings.advertFirstAfterSeconds = 5;
    fake.interstitialReady = true;
    run(4);
    AdsHandler::Instance().ShowIntestitial();
    EXPECT_EQ(fake.count("showInterstitial"), 0);
    run(1.1);
    AdsHandler::Instance().ShowIntestitial();
    EXPECT_EQ(fake.count("showInterstitial"), 1);
}

// --- the real title scene on the simulated services ---

class TitleAdverts : public GameFixture {
  protected:
    // Takes a fresh dump on each call, so a test that reads several fields keeps one copy to
    // compare values of the same moment.
    nlohmann::json ads() { return dump()["ads"]; }
};

TEST_F(TitleAdverts, OpeningShowsTheBannerPreloadsAnInterstitialAndStartsVideo) {
    load(0);
    run(1);
    nlohmann::json a = ads();
    EXPECT_TRUE(a["bannerShown"].get<bool>());
    EXPECT_EQ(a["bannerPosition"], "bottom");
    // A loaded interstitial is kept until it is shown, so a second of running brings no further
    // load.
    EXPECT_EQ(a["interstitialLoads"], 1);
    EXPECT_EQ(a["videoInits"], 1);
    EXPECT_EQ(a["events"], nlohmann::json({"onAdLoaded", "onAdLoaded"}));
    EXPECT_TRUE(logged("handler onInterstitialEvent---onAdLoaded   "));
}

TEST_F(TitleAdverts, RequestsFromTheNextScenesReachTheServicesThroughInstance) {
    // The replacement for scene 1 holds the buttons and no facade. Requests made there can reach
    // the title's settings only if its facade survives the scene change and Instance finds it.
    standIn(1, R"({"objects": [{"name": "Buttons", "components": [{"type": "GamePlay"}]}]})");
    // Chosen before the title loads, so that the preload is still under way when the script leaves
    // the scene and the first interstitial request finds nothing ready.
    engine.system<platform::AdvertServices>().useSimulated(platform::AdsMode::Slow);
    load(0);
    play("call Script0.next\n"           // leaving before anything has loaded
         "call GamePlay.MyInteristial\n" // nothing ready: none shown, a load asked for
         "wait 7\n"
         "call GamePlay.MyInteristial\n" // the next one shows the loaded interstitial
         "wait 4\n"
         "call GamePlay.VideoAds\n"
         "wait 4\n"
         "call GamePlay.ShowResult\n"
         "wait 4\n");
    nlohmann::json a = ads();
    EXPECT_EQ(a["interstitialsShown"], 1);
    EXPECT_EQ(a["interstitialLoads"], 3) << "activation, the early ask, the reload after closing";
    EXPECT_EQ(a["videosShown"], 1);
    EXPECT_EQ(a["rewardedShown"], 1);
    EXPECT_TRUE(logged("yes it show."));
    EXPECT_TRUE(logged("handler onInterstitialEvent---onAdClosed   "));
}

TEST_F(TitleAdverts, EveryRequestOfAWholeRunIsMarkedForAChild) {
    load(0);
    play("wait 1\ncall GamePlay.MyInteristial\ncall GamePlay.VideoAds\nwait 4\ncall "
         "GamePlay.ShowResult\nwait 4\n");
    nlohmann::json a = ads();
    // Guards the next check: in a run that asked the services for nothing, a count of zero
    // unmarked requests would prove nothing.
    EXPECT_GT(a["interstitialsShown"].get<int>() + a["videoInits"].get<int>(), 1);
    EXPECT_EQ(a["unmarkedRequests"], 0);
}

TEST_F(TitleAdverts, PublisherPacingHoldsBackTheFirstAdvertsOfARun) {
    // Set before the scene loads. The script's two requests come at about 2 s and 6 s, both far
    // inside the 60 s wait.
    engine.app().settings.advertFirstAfterSeconds = 60;
    load(0);
    play("wait 2\ncall GamePlay.MyInteristial\nwait 4\ncall GamePlay.ShowResult\nwait 1\n");
    nlohmann::json a = ads();
    EXPECT_EQ(a["interstitialsShown"], 0);
    EXPECT_EQ(a["rewardedShown"], 0);
    // The one load is the preload at activation: a show declined by pacing leaves the ready
    // interstitial in place and asks for no other.
    EXPECT_EQ(a["interstitialLoads"], 1) << "the loads go on as before";
    EXPECT_EQ(logCount("advert paced: interstitial not shown"), 1);
    EXPECT_EQ(logCount("advert paced: rewardedVideo not shown"), 1);
    EXPECT_EQ(logCount("no i not show."), 1);
}

TEST_F(TitleAdverts, AnOfflineServiceIsAskedAgainLessAndLessOften) {
    engine.system<platform::AdvertServices>().useSimulated(platform::AdsMode::Fail);
    load(0);
    run(200);
    // The tenth load would come at about 243 s, beyond the 200 s run.
    EXPECT_EQ(ads()["interstitialLoads"], 9) << "at about 0, 1, 3, 7, 15, 31, 63, 123 and 183 s";
    // Being offline is treated as an ordinary event, so the failed loads must not add error lines
    // to the log.
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
