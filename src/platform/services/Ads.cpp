// The advert mode names, the dump's "ads" record and the engine's holder of the installed advert
// services. The services themselves live in SimulatedAds.cpp and FakeAds.cpp.
#include "platform/services/Ads.h"

#include "platform/services/SimulatedAds.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace platform {

// Translates advert mode text, holds the installed banner and video services, and writes the run's
// advert record. While the simulated services are installed, one object sits behind both
// interfaces and behind a third pointer; the frame step and the dump's counters go through that
// third pointer, so the three must change together. Events reach the handlers through
// callAdvertHandlers, one guarded call at a time.
std::optional<AdsMode> parseAdsMode(std::string_view text) {
    if (text == "ready") return AdsMode::Ready;
    if (text == "slow") return AdsMode::Slow;
    if (text == "fail") return AdsMode::Fail;
    if (text == "off") return AdsMode::Off;
    return std::nullopt;
}

void AdvertCounters::writeTo(nlohmann::json& dump) const {
    // Assigns the whole "ads" object, so anything added to it, such as "bannerRect", has to be
    // written afterwards.
    dump["ads"] = {{"bannerShown", bannerShown},
                   {"bannerPosition", bannerPosition},
                   {"interstitialLoads", interstitialLoads},
                   {"interstitialsShown", interstitialsShown},
                   {"videoInits", videoInits},
                   {"videosShown", videosShown},
                   {"rewardedShown", rewardedShown},
                   {"unmarkedRequests", unmarkedRequests},
                   {"events", events}};
}

AdvertServices::AdvertServices(Engine& engine) : engine_(engine) {
    useSimulated(AdsMode::Ready);
}

SimulatedAdverts& AdvertServices::useSimulated(AdsMode mode) {
    simulated_ = std::make_shared<SimulatedAdverts>(engine_, mode);
    banner_ = simulated_;
    video_ = simulated_;
    return *simulated_;
}

void AdvertServices::install(std::shared_ptr<BannerAdverts> banner, std::shared_ptr<VideoAdverts> video) {
    // Checked before anything changes, so a refused install leaves the earlier services in place.
    if (!banner || !video) throw std::invalid_argument("advert services: cannot install a null service");
    // Without this the dump would still report the replaced object and advance would keep stepping
    // it.
    simulated_.reset();
    banner_ = std::move(banner);
    video_ = std::move(video);
}

void AdvertServices::writeDump(nlohmann::json& dump) const {
    (simulated_ ? simulated_->counters() : AdvertCounters{}).writeTo(dump);
    nlohmann::json rect = nullptr;
    if (bannerRect_)
        rect = {{"x", bannerRect_->x}, {"y", bannerRect_->y}, {"w", bannerRect_->w}, {"h", bannerRect_->h}};
    dump["ads"]["bannerRect"] = rect;
}

void AdvertServices::advance(double dt) {
    // Held for the call: a handler may install other services meanwhile.
    if (auto keep = simulated_) keep->update(dt);
}

AdvertServices& ads() {
    return Engine::current().system<AdvertServices>();
}

// The list is taken by value, so a handler that registers another cannot disturb this loop.
void callAdvertHandlers(Engine& engine, std::vector<AdvertEventHandler> handlers,
                        const std::string& eventName, const std::string& message) {
    for (auto& handler : handlers)
        engine.guard([&] { handler(eventName, message); });
}

} // namespace platform
