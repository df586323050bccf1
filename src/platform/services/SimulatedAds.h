// Simulated advert services for runs without an advert network: adverts load after a delay of game
// time chosen by the mode, a shown advert is a clearly marked test advert over the game until the
// player closes it (a backend draws it), and every event and result is delivered on the main loop.
#pragma once

#include "platform/services/Ads.h"

#include <map>

namespace platform {

class SimulatedAdverts final : public BannerAdverts, public VideoAdverts {
  public:
    static constexpr double kQuickLoadSeconds = 0.5;
    static constexpr double kSlowLoadSeconds = 6;
    // A video's length: closing it sooner skips it.
    static constexpr double kVideoSeconds = 3;

    // The full-screen advert a backend draws over the game.
    enum class Showing { Nothing, Interstitial, Video };

    SimulatedAdverts(Engine& engine, AdsMode mode);

    void addBannerHandler(AdvertEventHandler handler) override;
    void addInterstitialHandler(AdvertEventHandler handler) override;
    void addRewardedVideoHandler(AdvertEventHandler handler) override;
    // Simulated adverts are always test adverts fit for children; the audience flags are only
    // checked (a request made without them counts in unmarkedRequests), testing changes nothing.
    void setChildDirected(bool on) override { bannerChild_ = on; }
    void setNonPersonalised(bool on) override { bannerPlain_ = on; }
    void setTesting(bool) override {}
    void initialiseUnits(const std::string&, const std::string&) override {}
    void showBanner(BannerPosition position, float verticalMargin) override;
    void removeBanner() override;
    bool isInterstitialReady() const override { return interstitial_ == Load::Ready; }
    void loadInterstitial() override;
    void showInterstitial() override;

    void setVideoAudience(bool childDirected, bool nonPersonalised) override {
        videoChild_ = childDirected;
        videoPlain_ = nonPersonalised;
    }
    bool isSupported() const override { return mode_ != AdsMode::Off; }
    // Any game id will do, even none.
    void initialise(const std::string& gameId, bool testMode) override;
    bool isReady() const override { return isReady(kDefaultPlacement); }
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, VideoResultCallback onResult) override;

    // Advances the simulated clock by dt game seconds and delivers what has fallen due. Called once a
    // frame by AdvertServices.
    void update(double dt);

    Showing showing() const { return showing_; }
    // The placement of the video showing.
    const std::string& showingPlacement() const { return showingPlacement_; }
    // The player's close action (a tap on the test advert); a video closed before its end is
    // skipped. Does nothing when nothing is showing.
    void closeAdvert();
    // A showing advert closes itself after this many game seconds, so headless runs go on; 0 leaves
    // closing to closeAdvert() (a window backend). Default: kVideoSeconds.
    void setAutoClose(double seconds) { autoClose_ = seconds; }

    // A banner is loaded and not removed: a backend draws a test banner there.
    bool bannerVisible() const { return bannerVisible_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    float bannerMargin() const { return bannerMargin_; }

    const AdvertCounters& counters() const { return counters_; }

  private:
    enum class Load { None, Loading, Ready };
    struct Due {
        double at;
        std::function<void()> action;
    };

    void later(double delay, std::function<void()> action);
    // Runs loaded or failed once the mode's load time has passed (in mode off, neither).
    void load(std::function<void()> loaded, std::function<void()> failed);
    void report(const std::vector<AdvertEventHandler>& handlers, const std::string& eventName,
                const std::string& message = {});
    void deliver(VideoResultCallback onResult, VideoResult result);
    void loadVideo(const std::string& placement);
    // Counts a request made without both audience flags of its service.
    void checkBannerRequest() { counters_.unmarkedRequests += !(bannerChild_ && bannerPlain_); }
    void checkVideoRequest() { counters_.unmarkedRequests += !(videoChild_ && videoPlain_); }

    Engine& engine_;
    AdsMode mode_;
    bool bannerChild_ = false, bannerPlain_ = false, videoChild_ = false, videoPlain_ = false;
    double now_ = 0;
    double autoClose_ = kVideoSeconds;
    std::vector<Due> due_;
    std::vector<AdvertEventHandler> bannerHandlers_, interstitialHandlers_;
    std::vector<AdvertEventHandler> rewardedHandlers_; // kept, never called: no rewarded adverts here

    int bannerRequest_ = 0; // a load finishing for an earlier request is dropped
    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCentre;
    float bannerMargin_ = 0;

    Load interstitial_ = Load::None;
    bool videoStarted_ = false;
    std::map<std::string, Load> placements_;

    Showing showing_ = Showing::Nothing;
    std::string showingPlacement_;
    double shownAt_ = 0;
    VideoResultCallback videoResult_;

    AdvertCounters counters_;
};

} // namespace platform
