// The facade's setup on activation, its forwarding to the two advert services, the pacing of
// full-screen adverts, the handlers of their events, and the spaced-out retry of failed
// interstitial loads.
#include "ads/AdsHandler.h"

#include "platform/core/Engine.h"
#include "platform/services/Ads.h"

#include <algorithm>

namespace game {

std::shared_ptr<AdsHandler> AdsHandler::instance;
std::weak_ptr<AdsHandler> AdsHandler::placed;

AdvertPacing AdsHandler::pacing;
const platform::Engine* AdsHandler::pacedEngine = nullptr;

namespace {
// Every request is for a child: both services are told so before each one (setting a flag again
// is harmless), so even a plain facade's first request carries the flags.
platform::BannerAdverts& banner() {
    platform::BannerAdverts& service = platform::ads().banner();
    service.setChildDirected(true);
    service.setNonPersonalised(true);
    return service;
}
platform::VideoAdverts& video() {
    platform::VideoAdverts& service = platform::ads().video();
    service.setVideoAudience(true, true);
    return service;
}
} // namespace

AdvertPacing& AdsHandler::pacingFor(const platform::Engine& engine) {
    // A run without the title (started further on) counts from its start.
    if (pacedEngine != &engine) {
        pacedEngine = &engine;
        pacing.start(0);
    }
    return pacing;
}

void AdsHandler::discardForTests() {
    pacedEngine = nullptr;
}

bool AdsHandler::paced(const char* kind) {
    platform::Engine& engine = platform::Engine::current();
    const platform::AppSettings& s = engine.app().settings;
    AdvertPacing& p = pacingFor(engine);
    if (p.allows({.firstAfter = s.advertFirstAfterSeconds, .minimumGap = s.advertMinimumGapSeconds},
                 engine.time())) {
        p.shown(engine.time());
        return false;
    }
    platform::debugLog(std::string("advert paced: ") + kind + " not shown");
    return true;
}

void AdsHandler::advertClosed() {
    platform::Engine& engine = platform::Engine::current();
    pacingFor(engine).closed(engine.time());
}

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
    // The facade is on the title and kept from then on: this is the title's first activation.
    pacingFor(engine()).start(engine().time());
    platform::BannerAdverts& service = platform::ads().banner();
    auto self = this->self<AdsHandler>();
    service.addBannerHandler(
        [self](const std::string& e, const std::string& m) { self->onBannerEvent(e, m); });
    service.addInterstitialHandler(
        [self](const std::string& e, const std::string& m) { self->onInterstitialEvent(e, m); });
    service.addRewardedVideoHandler(
        [self](const std::string& e, const std::string& m) { self->onRewardedVideoEvent(e, m); });
    service.setChildDirected(true);
    service.setNonPersonalised(true);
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
    if (!banner().isInterstitialReady())
        banner().loadInterstitial();
    else if (!paced("interstitial"))
        banner().showInterstitial();
}

void AdsHandler::LoadVideoAd() {
    if (video().isSupported()) video().initialise(VideoAdGameIdAndroid, TestMode);
}

void AdsHandler::ShowVideoAd() {
    if (!video().isReady() || paced("video")) return;
    // The result is awaited only for the pacing's gap, which counts from the close.
    video().show(platform::VideoAdverts::kDefaultPlacement, [](platform::VideoResult) { advertClosed(); });
}

void AdsHandler::PlayRewardedVideoAd(Callback<bool> onVideoPlayed) {
    if (!video().isReady(platform::VideoAdverts::kRewardedPlacement)) return;
    if (paced(platform::VideoAdverts::kRewardedPlacement)) {
        if (onVideoPlayed) onVideoPlayed(false);
        return;
    }
    video().show(platform::VideoAdverts::kRewardedPlacement, [onVideoPlayed](platform::VideoResult r) {
        advertClosed();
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
        advertClosed();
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
