// The simulated advert services: one clock of game time, a queue of due actions (loads finishing,
// events, video results) run on the main loop, and the one full-screen test advert that may be showing.
// Nothing is delivered from inside a request, so a handler may request again without recursion.
#include "platform/services/SimulatedAds.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {
// Absorbs rounding in a clock summed from frame times: ten steps of 0.1 add up to slightly under
// 1, and without this slack an action could wait one frame too long or a fully watched video count
// as skipped.
constexpr double kTimeEpsilon = 1e-9;
const std::string kNoFill = "no advert to show (simulated)";
} // namespace

SimulatedAdverts::SimulatedAdverts(Engine& engine, AdsMode mode) : engine_(engine), mode_(mode) {}

void SimulatedAdverts::addBannerHandler(AdvertEventHandler handler) {
    bannerHandlers_.push_back(std::move(handler));
}
void SimulatedAdverts::addInterstitialHandler(AdvertEventHandler handler) {
    interstitialHandlers_.push_back(std::move(handler));
}
void SimulatedAdverts::addRewardedVideoHandler(AdvertEventHandler handler) {
    rewardedHandlers_.push_back(std::move(handler));
}

// Queues an action for update() to run. Even a delay of 0 never runs inside the caller; it waits
// for the next sweep of due_.
void SimulatedAdverts::later(double delay, std::function<void()> action) {
    due_.push_back({now_ + delay, std::move(action)});
}

// Queues exactly one of the two callbacks, or neither in mode Off, where an interstitial once
// requested therefore stays Loading.
void SimulatedAdverts::load(std::function<void()> loaded, std::function<void()> failed) {
    switch (mode_) {
    case AdsMode::Ready:
        return later(kQuickLoadSeconds, std::move(loaded));
    case AdsMode::Slow:
        return later(kSlowLoadSeconds, std::move(loaded));
    case AdsMode::Fail:
        return later(0, std::move(failed));
    case AdsMode::Off:
        return; // never finishes
    }
}

// The event is recorded before the handlers run, so counters_ lists it even when no handler is
// registered.
void SimulatedAdverts::report(const std::vector<AdvertEventHandler>& handlers, const std::string& eventName,
                              const std::string& message) {
    counters_.events.push_back(eventName);
    callAdvertHandlers(engine_, handlers, eventName, message);
}

void SimulatedAdverts::showBanner(BannerPosition position, float verticalMargin) {
    checkBannerRequest();
    counters_.bannerShown = true;
    counters_.bannerPosition = position == BannerPosition::TopCentre ? "top" : "bottom";
    bannerPosition_ = position;
    bannerMargin_ = verticalMargin;
    bannerVisible_ = false;
    // Both callbacks keep this number and compare it on arrival. If a second showBanner makes it 2
    // while load 1 is pending, load 1 finds the mismatch and neither shows nor reports anything.
    int request = ++bannerRequest_;
    load(
        [this, request] {
            if (request != bannerRequest_) return;
            bannerVisible_ = true;
            report(bannerHandlers_, "onAdLoaded");
        },
        [this, request] {
            if (request == bannerRequest_) report(bannerHandlers_, "onAdFailedToLoad", kNoFill);
        });
}

void SimulatedAdverts::removeBanner() {
    counters_.bannerShown = false;
    bannerVisible_ = false;
    // Makes a pending load stale; otherwise, in mode Ready, a banner removed 0.2 seconds after its
    // request would still appear at 0.5.
    ++bannerRequest_;
}

void SimulatedAdverts::loadInterstitial() {
    checkBannerRequest();
    // Counted before the early return, so this is the number of requests, not of loads started.
    ++counters_.interstitialLoads;
    if (interstitial_ != Load::None) return; // one load at a time; a ready one stays ready
    interstitial_ = Load::Loading;
    load(
        [this] {
            interstitial_ = Load::Ready;
            report(interstitialHandlers_, "onAdLoaded");
        },
        [this] {
            interstitial_ = Load::None;
            report(interstitialHandlers_, "onAdFailedToLoad", kNoFill);
        });
}

void SimulatedAdverts::showInterstitial() {
    if (interstitial_ != Load::Ready || showing_ != Showing::Nothing) return;
    checkBannerRequest();
    // Showing uses up the loaded advert. Unlike a video, which closeAdvert() reloads, the next
    // interstitial needs a new loadInterstitial() call.
    interstitial_ = Load::None;
    showing_ = Showing::Interstitial;
    shownAt_ = now_;
    ++counters_.interstitialsShown;
    later(0, [this] { report(interstitialHandlers_, "onAdOpened"); });
}

// Each call is counted and has its audience flags checked, but only the first one in a supported
// mode starts the loads.
void SimulatedAdverts::initialise(const std::string&, bool) {
    ++counters_.videoInits;
    checkVideoRequest();
    if (videoStarted_ || !isSupported()) return;
    videoStarted_ = true;
    loadVideo(kDefaultPlacement);
    loadVideo(kRewardedPlacement);
}

// The lambdas hold their own copy of the name, since the argument may refer to showingPlacement_,
// which can change before the load finishes.
void SimulatedAdverts::loadVideo(const std::string& placement) {
    placements_[placement] = Load::Loading;
    load([this, placement] { placements_[placement] = Load::Ready; },
         [this, placement] { placements_[placement] = Load::None; });
}

bool SimulatedAdverts::isReady(const std::string& placement) const {
    // Using find() keeps a query from adding an entry; a placement that was never loaded is simply
    // not ready.
    auto it = placements_.find(placement);
    return it != placements_.end() && it->second == Load::Ready;
}

void SimulatedAdverts::show(const std::string& placement, VideoResultCallback onResult) {
    // A refused show still answers, with Failed through the queue, and leaves the placement and
    // any advert already showing untouched.
    if (showing_ != Showing::Nothing || !isReady(placement))
        return deliver(std::move(onResult), VideoResult::Failed);
    checkVideoRequest();
    placements_[placement] = Load::None;
    ++(placement == kRewardedPlacement ? counters_.rewardedShown : counters_.videosShown);
    showing_ = Showing::Video;
    showingPlacement_ = placement;
    shownAt_ = now_;
    videoResult_ = std::move(onResult);
}

void SimulatedAdverts::deliver(VideoResultCallback onResult, VideoResult result) {
    if (!onResult) return;
    later(0, [this, onResult = std::move(onResult), result] { engine_.guard([&] { onResult(result); }); });
}

void SimulatedAdverts::closeAdvert() {
    Showing was = showing_;
    showing_ = Showing::Nothing;
    if (was == Showing::Interstitial) {
        later(0, [this] { report(interstitialHandlers_, "onAdClosed"); });
    } else if (was == Showing::Video) {
        // A video opened at 10 and closed at 13 is Finished; closed at 12.9 it is Skipped.
        bool watched = now_ - shownAt_ >= kVideoSeconds - kTimeEpsilon;
        deliver(std::move(videoResult_), watched ? VideoResult::Finished : VideoResult::Skipped);
        // A moved-from std::function holds an unspecified value, so it is emptied explicitly.
        videoResult_ = nullptr;
        loadVideo(showingPlacement_);
    }
}

void SimulatedAdverts::update(double dt) {
    now_ += dt;
    // Closing comes before the sweep, so the close event or video result it queues runs in this
    // same update.
    if (showing_ != Showing::Nothing && autoClose_ > 0 && now_ - shownAt_ >= autoClose_ - kTimeEpsilon)
        closeAdvert();
    // Take out what is due before running it: actions may queue more, which waits for the next frame.
    auto split = std::stable_partition(due_.begin(), due_.end(),
                                       [&](const Due& d) { return d.at > now_ + kTimeEpsilon; });
    // Running from a local list lets an action push onto due_ without invalidating the loop.
    std::vector<Due> ready(std::make_move_iterator(split), std::make_move_iterator(due_.end()));
    due_.erase(split, due_.end());
    // A long frame can cover several due times, which must run in time order. Equal times keep
    // their queue order, so an interstitial opened and closed between two updates reports
    // onAdOpened before onAdClosed.
    std::stable_sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (Due& d : ready)
        d.action();
}

} // namespace platform
