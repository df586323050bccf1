// The test fake of the advert services: call records, answers from the test's flags and events
// fired by hand.
#include "support/FakeAds.h"

#include <sstream>
#include <stdexcept>

namespace platform {

namespace {
std::string flag(bool on) {
    return on ? "true" : "false";
}
} // namespace

int FakeAdverts::count(std::string_view name) const {
    int n = 0;
    // A match must end at the end of the line or at a space, so count("show") counts "show video"
    // but not "showBanner top 0", and count("isReady") takes in both overloads. The prefix test
    // comes first and keeps the index within the string.
    for (const std::string& c : calls)
        if (c.starts_with(name) && (c.size() == name.size() || c[name.size()] == ' ')) ++n;
    return n;
}

void FakeAdverts::fireBanner(const std::string& eventName, const std::string& message) {
    // The handlers run against the current engine, so a test needs one in scope before it fires an
    // event.
    callAdvertHandlers(Engine::current(), bannerHandlers_, eventName, message);
}
void FakeAdverts::fireInterstitial(const std::string& eventName, const std::string& message) {
    callAdvertHandlers(Engine::current(), interstitialHandlers_, eventName, message);
}
void FakeAdverts::fireRewardedVideo(const std::string& eventName, const std::string& message) {
    callAdvertHandlers(Engine::current(), rewardedHandlers_, eventName, message);
}

void FakeAdverts::reportVideo(VideoResult result) {
    if (pending_.empty()) throw std::logic_error("fake video adverts: no shown video awaits a result");
    // The callback leaves the queue before it runs, so one that shows another video or reports
    // again finds the queue already up to date. An empty callback still uses up its entry.
    VideoResultCallback onResult = std::move(pending_.front());
    pending_.pop_front();
    if (onResult) Engine::current().guard([&] { onResult(result); });
}

void FakeAdverts::addBannerHandler(AdvertEventHandler handler) {
    calls.push_back("addBannerHandler");
    bannerHandlers_.push_back(std::move(handler));
}
void FakeAdverts::addInterstitialHandler(AdvertEventHandler handler) {
    calls.push_back("addInterstitialHandler");
    interstitialHandlers_.push_back(std::move(handler));
}
void FakeAdverts::addRewardedVideoHandler(AdvertEventHandler handler) {
    calls.push_back("addRewardedVideoHandler");
    rewardedHandlers_.push_back(std::move(handler));
}
void FakeAdverts::setChildDirected(bool on) {
    // Compared before the assignment below, or no change would ever be seen. The flag starts
    // false, so a first call with false leaves no line.
    if (on != childDirected) calls.push_back("setChildDirected " + flag(on));
    childDirected = on;
}
void FakeAdverts::setNonPersonalised(bool on) {
    if (on != nonPersonalised) calls.push_back("setNonPersonalised " + flag(on));
    nonPersonalised = on;
}
void FakeAdverts::setVideoAudience(bool child, bool plain) {
    // A change in either flag records both: going from false, false to true, false adds
    // "setVideoAudience true false".
    if (child != videoChildDirected || plain != videoNonPersonalised)
        calls.push_back("setVideoAudience " + flag(child) + " " + flag(plain));
    videoChildDirected = child;
    videoNonPersonalised = plain;
}
void FakeAdverts::setTesting(bool on) {
    calls.push_back("setTesting " + flag(on));
}
void FakeAdverts::initialiseUnits(const std::string& bannerUnitId, const std::string& interstitialUnitId) {
    calls.push_back("initialiseUnits " + bannerUnitId + " " + interstitialUnitId);
}
void FakeAdverts::showBanner(BannerPosition position, float verticalMargin) {
    std::ostringstream line;
    // Any position other than TopCentre is written as "bottom". The stream prints a margin of 0 as
    // "0", where std::to_string would give "0.000000".
    line << "showBanner " << (position == BannerPosition::TopCentre ? "top" : "bottom") << " "
         << verticalMargin;
    calls.push_back(line.str());
}
void FakeAdverts::removeBanner() {
    calls.push_back("removeBanner");
}
bool FakeAdverts::isInterstitialReady() const {
    calls.push_back("isInterstitialReady");
    return interstitialReady;
}
void FakeAdverts::loadInterstitial() {
    calls.push_back("loadInterstitial");
}
void FakeAdverts::showInterstitial() {
    calls.push_back("showInterstitial");
}

bool FakeAdverts::isSupported() const {
    calls.push_back("isSupported");
    return supported;
}
void FakeAdverts::initialise(const std::string& gameId, bool testMode) {
    calls.push_back("initialise " + gameId + " " + flag(testMode));
}
bool FakeAdverts::isReady() const {
    calls.push_back("isReady");
    // The default placement counts as ready only once the test has put kDefaultPlacement in
    // readyPlacements.
    return readyPlacements.contains(kDefaultPlacement);
}
bool FakeAdverts::isReady(const std::string& placement) const {
    calls.push_back("isReady " + placement);
    return readyPlacements.contains(placement);
}
void FakeAdverts::show(const std::string& placement, VideoResultCallback onResult) {
    calls.push_back("show " + placement);
    // Queued whether or not the placement is ready, and even when the callback is empty, so each
    // show needs its own reportVideo.
    pending_.push_back(std::move(onResult));
}

} // namespace platform
