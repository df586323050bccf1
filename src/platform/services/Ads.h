// The two advert services the game talks to: banner + interstitial (with event handlers) and video
// (named placements, a result callback); the run's advert counters for the dump; and AdvertServices,
// the one place the engine keeps the installed services. Implementations: SimulatedAds.h, FakeAds.h.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/ScreenRect.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SimulatedAdverts;

// Called with an event name ("onAdLoaded", "onAdFailedToLoad", "onAdOpened", "onAdClosed",
// "onAdLeftApplication", ...) and a message that may be empty. Always called on the main loop.
using AdvertEventHandler = std::function<void(const std::string& eventName, const std::string& message)>;

enum class BannerPosition { TopCentre, BottomCentre };

// Banners and interstitials. Events go to every handler registered for their kind, in registration
// order, each under the engine's failure rule.
class BannerAdverts {
  public:
    virtual ~BannerAdverts() = default;

    // Registration adds to the list: a handler added twice is called twice.
    virtual void addBannerHandler(AdvertEventHandler handler) = 0;
    virtual void addInterstitialHandler(AdvertEventHandler handler) = 0;
    virtual void addRewardedVideoHandler(AdvertEventHandler handler) = 0;

    // Every later request is marked as directed at children.
    virtual void setChildDirected(bool on) = 0;
    // Every later request asks for adverts chosen without the player's personal data.
    virtual void setNonPersonalised(bool on) = 0;
    // Asks for test adverts.
    virtual void setTesting(bool on) = 0;
    // Named apart from the video service's initialise so that one object can serve both.
    virtual void initialiseUnits(const std::string& bannerUnitId, const std::string& interstitialUnitId) = 0;

    // A smart banner (screen-wide, height chosen by the service) at the top or bottom centre, moved
    // inwards by a vertical margin in device pixels. Replaces a banner already shown.
    virtual void showBanner(BannerPosition position, float verticalMargin) = 0;
    // Does nothing when no banner is shown.
    virtual void removeBanner() = 0;

    virtual bool isInterstitialReady() const = 0;
    // Requests an interstitial; "onAdLoaded" or "onAdFailedToLoad" follows on the main loop.
    virtual void loadInterstitial() = 0;
    // Shows the ready interstitial ("onAdOpened", later "onAdClosed"); does nothing when none is ready.
    virtual void showInterstitial() = 0;
};

enum class VideoResult { Finished, Skipped, Failed };
// Called once with the outcome of a shown video, on the main loop.
using VideoResultCallback = std::function<void(VideoResult)>;

// Video adverts, each shown through a named placement.
class VideoAdverts {
  public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    virtual ~VideoAdverts() = default;

    // Every later video request is marked as directed at children and asks for adverts chosen
    // without personal data (the banner service's two flags, for this service).
    virtual void setVideoAudience(bool childDirected, bool nonPersonalised) = 0;
    // False on a device where the service cannot run; it then never has a video ready.
    virtual bool isSupported() const = 0;
    // Starts loading videos for every placement; later calls are ignored.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    // Whether the default placement has a video ready.
    virtual bool isReady() const = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    // Shows the placement's video; the callback (may be empty) gets the outcome, Failed when the
    // placement has nothing ready.
    virtual void show(const std::string& placement, VideoResultCallback onResult) = 0;
};

// How the simulated services behave: ready (quick loads), slow (loads take seconds), fail (every
// load fails at once), off (video unsupported, nothing ever loads).
enum class AdsMode { Ready, Slow, Fail, Off };

// "ready", "slow", "fail" or "off"; nothing for any other text.
std::optional<AdsMode> parseAdsMode(std::string_view text);

// What the advert services received during a run, for the dump.
struct AdvertCounters {
    bool bannerShown = false;              // a banner was asked for and not removed since
    std::string bannerPosition = "bottom"; // "top" or "bottom": of the last banner asked for
    int interstitialLoads = 0;             // load requests
    int interstitialsShown = 0;            // interstitials that opened
    int videoInits = 0;                    // initialise calls
    int videosShown = 0;                   // videos of placements other than the rewarded one that began
    int rewardedShown = 0;                 // rewarded videos that began
    int unmarkedRequests = 0;              // requests made without both child-directed flags on
    std::vector<std::string> events;       // names of the events reported, in order

    // Writes dump["ads"].
    void writeTo(nlohmann::json& dump) const;
};

// The engine's installed advert services: the simulated ones in mode ready unless replaced.
class AdvertServices : public System {
  public:
    explicit AdvertServices(Engine& engine);

    BannerAdverts& banner() const { return *banner_; }
    VideoAdverts& video() const { return *video_; }

    // Installs fresh simulated services (do it before the first scene: handlers registered with the
    // services replaced are dropped).
    SimulatedAdverts& useSimulated(AdsMode mode);
    // Installs other services, such as a test's fake; neither may be null.
    void install(std::shared_ptr<BannerAdverts> banner, std::shared_ptr<VideoAdverts> video);
    // The simulated services when they are installed (a backend draws their test advert), else null.
    SimulatedAdverts* simulated() const { return simulated_.get(); }

    // Where the banner is on screen (set by the frame driver's overlays each frame); none while no
    // banner shows.
    void setBannerRect(std::optional<ScreenRect> rect) { bannerRect_ = rect; }
    const std::optional<ScreenRect>& bannerRect() const { return bannerRect_; }

    // Writes dump["ads"]: the simulated services' counters, or all zero for other services, and
    // "bannerRect" {x, y, w, h} or null.
    void writeDump(nlohmann::json& dump) const;

    void advance(double dt) override;

  private:
    Engine& engine_;
    std::shared_ptr<SimulatedAdverts> simulated_;
    std::shared_ptr<BannerAdverts> banner_;
    std::shared_ptr<VideoAdverts> video_;
    std::optional<ScreenRect> bannerRect_;
};

// The advert services of the running engine; throws MissingObject when no engine runs.
AdvertServices& ads();

// Calls every handler with the event, each under the engine's failure rule; handlers added meanwhile
// wait for the next event.
void callAdvertHandlers(Engine& engine, std::vector<AdvertEventHandler> handlers,
                        const std::string& eventName, const std::string& message);

} // namespace platform
