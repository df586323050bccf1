// A scriptable stand-in for both advert services, for tests: it records every call as a line of
// text, answers readiness from flags the test sets, and fires events and video results only when
// the test asks. It never loads or shows anything by itself.
#pragma once

#include "platform/services/Ads.h"

#include <deque>
#include <set>

namespace platform {

class FakeAdverts final : public BannerAdverts, public VideoAdverts {
  public:
    // Answers set by the test.
    bool interstitialReady = false;
    bool supported = true;
    std::set<std::string> readyPlacements;
    // The audience flags as last set. Setting a flag to the value it has is not recorded in calls.
    bool childDirected = false, nonPersonalised = false;
    bool videoChildDirected = false, videoNonPersonalised = false;

    // Every call in order, queries too, as its name and arguments: "setChildDirected true",
    // "initialiseUnits banner-id interstitial-id", "showBanner top 0", "isInterstitialReady",
    // "loadInterstitial", "initialise game-id false", "isReady" (default placement),
    // "isReady rewardedVideo", "show video".
    mutable std::vector<std::string> calls;
    // Number of calls of that name.
    int count(std::string_view name) const;

    // Call every handler of the kind now, each under the running engine's failure rule.
    void fireBanner(const std::string& eventName, const std::string& message = {});
    void fireInterstitial(const std::string& eventName, const std::string& message = {});
    void fireRewardedVideo(const std::string& eventName, const std::string& message = {});
    // Shown videos whose outcome has not been reported yet.
    size_t pendingVideos() const { return pending_.size(); }
    // Reports the outcome of the earliest of them to its callback (under the failure rule); throws
    // std::logic_error when no video is pending.
    void reportVideo(VideoResult result);

    void addBannerHandler(AdvertEventHandler handler) override;
    void addInterstitialHandler(AdvertEventHandler handler) override;
    void addRewardedVideoHandler(AdvertEventHandler handler) override;
    void setChildDirected(bool on) override;
    void setNonPersonalised(bool on) override;
    void setTesting(bool on) override;
    void initialiseUnits(const std::string& bannerUnitId, const std::string& interstitialUnitId) override;
    void showBanner(BannerPosition position, float verticalMargin) override;
    void removeBanner() override;
    bool isInterstitialReady() const override;
    void loadInterstitial() override;
    void showInterstitial() override;

    void setVideoAudience(bool childDirected, bool nonPersonalised) override;
    bool isSupported() const override;
    void initialise(const std::string& gameId, bool testMode) override;
    bool isReady() const override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, VideoResultCallback onResult) override;

  private:
    std::vector<AdvertEventHandler> bannerHandlers_, interstitialHandlers_, rewardedHandlers_;
    std::deque<VideoResultCallback> pending_;
};

} // namespace platform
