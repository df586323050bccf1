// The one pacing rule every full-screen advert (interstitial, video, rewarded video) passes before
// it is shown: none before `firstAfter` seconds of game time from the clock's start (the title's
// first activation), none within `minimumGap` seconds after the previous one closed. Only the
// showing is decided here; requests, loads and events are the facade's.
#pragma once

#include <optional>

namespace game {

class AdvertPacing {
  public:
    struct Rule {
        double firstAfter = 0; // seconds after the start
        double minimumGap = 0; // seconds after the previous full-screen advert closed
    };

    // Starts the clock at game time `now` and forgets earlier adverts.
    void start(double now);
    // True when a full-screen advert may be shown at `now` under the rule.
    bool allows(const Rule& rule, double now) const;
    // An advert was shown or closed at `now`: the gap counts from the later of the two, so an advert
    // whose close never comes still spaces the next one.
    void shown(double now) { last_ = now; }
    void closed(double now) { last_ = now; }

  private:
    double start_ = 0;
    std::optional<double> last_;
};

} // namespace game
