// Registration for scene files of the game-flow components (Dont, Jingle), the title and choice scene
// controllers and the advert components, with their editor-set fields and scene-bound operations.
#include "ads/AdsHandler.h"
#include "ads/GamePlay.h"
#include "core/Dont.h"
#include "core/Jingle.h"
#include "platform/core/Registry.h"
#include "scenes/Script0.h"
#include "scenes/Script4.h"

namespace game {

void registerCoreComponents() {
    platform::Registry& r = platform::Registry::instance();
    r.add<Dont>("Dont");
    r.add<Jingle>("Jingle").field("grows", &Jingle::grows);
    r.add<Script0>("Script0")
        .op("next", &Script0::next)
        .op("La", &Script0::La)
        .op("Soundss", &Script0::Soundss)
        .op("P", &Script0::P);
    r.add<Script4>("Script4").op("next", &Script4::next);
    r.add<AdsHandler>("AdsHandler")
        .field("BannerID", &AdsHandler::BannerID)
        .field("IntestitialID", &AdsHandler::IntestitialID)
        .field("BannerIDIOS", &AdsHandler::BannerIDIOS)
        .field("IntestitialIDIOS", &AdsHandler::IntestitialIDIOS)
        .field("VideoAdGameIdAndroid", &AdsHandler::VideoAdGameIdAndroid)
        .field("VideoAdGameIdIOS", &AdsHandler::VideoAdGameIdIOS)
        .field("bannerPositionTop", &AdsHandler::bannerPositionTop)
        .field("TestMode", &AdsHandler::TestMode)
        .op("ShowBanner", &AdsHandler::ShowBanner)
        .op("RemoveBanner", &AdsHandler::RemoveBanner)
        .op("loadInterstitial", &AdsHandler::loadInterstitial)
        .op("ShowIntestitial", &AdsHandler::ShowIntestitial)
        .op("LoadVideoAd", &AdsHandler::LoadVideoAd)
        .op("ShowVideoAd", &AdsHandler::ShowVideoAd);
    r.add<GamePlay>("GamePlay")
        .op("MyBanner", &GamePlay::MyBanner)
        .op("HideMyBanner", &GamePlay::HideMyBanner)
        .op("MyInteristial", &GamePlay::MyInteristial)
        .op("VideoAds", &GamePlay::VideoAds)
        .op("LoadVideoAds", &GamePlay::LoadVideoAds)
        .op("ShowResult", &GamePlay::ShowResult);
}

} // namespace game
