// Forwarding of the advert buttons to the facade.
#include "ads/GamePlay.h"

#include "ads/AdsHandler.h"
#include "platform/core/Engine.h"

namespace game {

void GamePlay::MyBanner() {
    AdsHandler::Instance().ShowBanner();
}

void GamePlay::HideMyBanner() {
    AdsHandler::Instance().RemoveBanner();
}

// With no interstitial ready, a press only requests a load; a ready one is shown if the pacing
// allows it.
void GamePlay::MyInteristial() {
    AdsHandler::Instance().ShowIntestitial();
}

void GamePlay::VideoAds() {
    AdsHandler::Instance().ShowVideoAd();
}

void GamePlay::LoadVideoAds() {
    AdsHandler::Instance().LoadVideoAd();
}

void GamePlay::ShowResult() {
    // A static call, so no facade is looked up. An unready video logs neither line; a paced one
    // logs the second.
    AdsHandler::PlayRewardedVideoAd(
        [](bool watched) { platform::debugLog(watched ? "yes it show." : "no i not show."); });
}

} // namespace game
