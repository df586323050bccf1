// The advertising facade: the one place where the game talks to the banner/interstitial service and
// the video service. Placed on a scene object with its ids; scene controllers reach it through
// Instance. The services' inner working is the platform's (platform/Ads.h).
#pragma once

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

  private:
    // The plain facade Instance made when no live one existed.
    static std::shared_ptr<AdsHandler> instance;
    // The facade activated last in a scene; it serves Instance while it is live.
    static std::weak_ptr<AdsHandler> placed;

    double retryDelay_ = kFirstRetrySeconds;
    std::optional<double> retryAt_; // game time of the pending retry
};

} // namespace game
