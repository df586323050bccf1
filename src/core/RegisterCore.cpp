// Registration for scene files of the game-flow components (Dont), the title and choice scene
// controllers and the advert components, with their editor-set fields and scene-bound operations.
#include "ads/AdsHandler.h"
#include "ads/GamePlay.h"
#include "core/Dont.h"
#include "platform/core/Registry.h"
#include "scenes/GrownUps.h"
#include "scenes/Script0.h"
#include "scenes/Script4.h"

namespace game {

void registerCoreComponents() {
    platform::Registry& r = platform::Registry::instance();
    r.add<Dont>("Dont");
    r.add<Script0>("Script0")
        .op("next", &Script0::next)
        .op("La", &Script0::La)
        .op("Soundss", &Script0::Soundss)
        .op("P", &Script0::P);
    r.add<Script4>("Script4").op("next", &Script4::next);
    r.add<GrownUps>("GrownUps")
        .op("Open", &GrownUps::Open)
        .op("Close", &GrownUps::Close)
        .op("Effects", &GrownUps::Effects)
        .op("Music", &GrownUps::Music)
        .op("Privacy", &GrownUps::Privacy);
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
