// Registration for scene files of the advert components: the facade's editor-set identifiers and
// the scene-bound operations of the facade and of its scene-side caller.
#include "ads/RegisterAds.h"

#include "ads/AdsHandler.h"
#include "ads/GamePlay.h"
#include "platform/core/Registry.h"

namespace game {

void registerAdsComponents(platform::Registry& r) {
    // The strings are the names scene files refer to, so an odd spelling such as "IntestitialID"
    // must change together with the scene data. onActivate reads the banner and interstitial ids,
    // the banner position and TestMode, so these must hold their scene values before activation.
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
    // No fields, since the component keeps no state. ShowResult is the operation that reaches the
    // rewarded video: PlayRewardedVideoAd takes a callback and is not registered above.
    r.add<GamePlay>("GamePlay")
        .op("MyBanner", &GamePlay::MyBanner)
        .op("HideMyBanner", &GamePlay::HideMyBanner)
        .op("MyInteristial", &GamePlay::MyInteristial)
        .op("VideoAds", &GamePlay::VideoAds)
        .op("LoadVideoAds", &GamePlay::LoadVideoAds)
        .op("ShowResult", &GamePlay::ShowResult);
}

} // namespace game
