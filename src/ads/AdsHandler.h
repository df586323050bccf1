// The advertising facade: the one place where the game talks to the banner/interstitial service and
// the video service. Placed on a scene object with its ids; scene controllers reach it through
// Instance. The services' inner working is the platform's (platform/Ads.h). Every full-screen
// advert passes the pacing of the publisher's settings (AdvertPacing.h) before it is shown.
#pragma once

#include "ads/AdvertPacing.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

template <class T> using Callback = std::function<void(T)>;

class AdsHandler : public platform::Component {
  public:
    // A failed interstitial load is tried again after this delay, doubled after each failure up
    // to the longest; a load that succeeds sets it back.
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kLongestRetrySeconds = 60;

    std::string BannerID;
    std::string IntestitialID;
    std::string BannerIDIOS;
    std::string IntestitialIDIOS;
    std::string VideoAdGameIdAndroid;
    std::string VideoAdGameIdIOS;
    bool bannerPositionTop = false;
    bool TestMode = false;

    // The live facade activated in a scene; when there is none, a plain unconfigured one.
    static AdsHandler& Instance();

    void onActivate() override;
    // Makes the retry of a failed interstitial load when it falls due.
    void onFrame() override;

    void ShowBanner();
    void RemoveBanner();
    void loadInterstitial();
    void ShowIntestitial();
    void LoadVideoAd();
    void ShowVideoAd();
    static void PlayRewardedVideoAd(Callback<bool> onVideoPlayed);
    void onBannerEvent(const std::string& eventName, const std::string& msg);
    void onInterstitialEvent(const std::string& eventName, const std::string& msg);
    void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);

    // Seconds the next failed load will wait before its retry.
    double retryDelay() const { return retryDelay_; }

    // Forgets the pacing of an earlier engine (tests make many engines, possibly at one address).
    static void discardForTests();

  private:
    // The plain facade Instance made when no live one existed.
    static std::shared_ptr<AdsHandler> instance;
    // The facade activated last in a scene; it serves Instance while it is live.
    static std::weak_ptr<AdsHandler> placed;

    // The pacing of full-screen adverts, shared by every facade of the engine that runs.
    static AdvertPacing pacing;
    static const platform::Engine* pacedEngine;
    static AdvertPacing& pacingFor(const platform::Engine& engine);
    // True (and one debug line naming the kind) when the pacing declines a show now; false when the
    // show may go ahead, which then counts as shown.
    static bool paced(const char* kind);
    // A full-screen advert closed now.
    static void advertClosed();

    double retryDelay_ = kFirstRetrySeconds;
    std::optional<double> retryAt_; // game time of the pending retry
};

} // namespace game
