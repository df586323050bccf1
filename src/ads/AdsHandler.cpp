// The facade's setup on activation, its forwarding to the two advert services, the handlers of
// their events, and the spaced-out retry of failed interstitial loads.
#include "ads/AdsHandler.h"

#include "platform/services/Ads.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace game {

std::shared_ptr<AdsHandler> AdsHandler::instance;
std::weak_ptr<AdsHandler> AdsHandler::placed;

namespace {
platform::BannerAdverts& banner() {
    return platform::ads().banner();
}
platform::VideoAdverts& video() {
    return platform::ads().video();
}
} // namespace

AdsHandler& AdsHandler::Instance() {
    // Without this the configured facade of the scene would never be found: the banner position
    // and the video game id would be lost on every call.
    if (auto live = placed.lock(); live && live->isLive()) return *live;
    if (!instance) instance = std::make_shared<AdsHandler>();
    return *instance;
}

void AdsHandler::onActivate() {
    engine().keepAcrossLoads(object());
    placed = self<AdsHandler>();
    platform::BannerAdverts& service = banner();
    auto self = this->self<AdsHandler>();
    service.addBannerHandler(
        [self](const std::string& e, const std::string& m) { self->onBannerEvent(e, m); });
    service.addInterstitialHandler(
        [self](const std::string& e, const std::string& m) { self->onInterstitialEvent(e, m); });
    service.addRewardedVideoHandler(
        [self](const std::string& e, const std::string& m) { self->onRewardedVideoEvent(e, m); });
    service.setChildDirected(true);
    service.setTesting(TestMode);
    service.initialiseUnits(BannerID, IntestitialID);
    ShowBanner();
    loadInterstitial();
    LoadVideoAd();
}

void AdsHandler::onFrame() {
    if (!retryAt_ || engine().time() < *retryAt_ - 1e-9) return;
    retryAt_.reset();
    banner().loadInterstitial();
}

void AdsHandler::ShowBanner() {
    banner().showBanner(
        bannerPositionTop ? platform::BannerPosition::TopCentre : platform::BannerPosition::BottomCentre, 0);
}

void AdsHandler::RemoveBanner() {
    banner().removeBanner();
}

void AdsHandler::loadInterstitial() {
    if (!banner().isInterstitialReady()) banner().loadInterstitial();
}

void AdsHandler::ShowIntestitial() {
    if (banner().isInterstitialReady())
        banner().showInterstitial();
    else
        banner().loadInterstitial();
}

void AdsHandler::LoadVideoAd() {
    if (video().isSupported()) video().initialise(VideoAdGameIdAndroid, TestMode);
}

void AdsHandler::ShowVideoAd() {
    if (video().isReady()) video().show(platform::VideoAdverts::kDefaultPlacement, {});
}

void AdsHandler::PlayRewardedVideoAd(Callback<bool> onVideoPlayed) {
    if (!video().isReady(platform::VideoAdverts::kRewardedPlacement)) return;
    video().show(platform::VideoAdverts::kRewardedPlacement, [onVideoPlayed](platform::VideoResult r) {
        if (onVideoPlayed) onVideoPlayed(r == platform::VideoResult::Finished);
    });
}

void AdsHandler::onBannerEvent(const std::string& eventName, const std::string& msg) {
    platform::debugLog("handler onBannerEvent---" + eventName + "   " + msg);
}

void AdsHandler::onInterstitialEvent(const std::string& eventName, const std::string& msg) {
    platform::debugLog("handler onInterstitialEvent---" + eventName + "   " + msg);
    if (eventName == "onAdLoaded") {
        retryDelay_ = kFirstRetrySeconds;
        retryAt_.reset();
    } else if (eventName == "onAdClosed") {
        banner().loadInterstitial();
    } else if (eventName == "onAdFailedToLoad" && !retryAt_) {
        // A service that fails at once (offline) would otherwise be asked again every frame.
        retryAt_ = engine().time() + retryDelay_;
        retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
    }
}

void AdsHandler::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
    platform::debugLog("handler onRewardedVideoEvent---" + eventName + "   " + msg);
}

} // namespace game
