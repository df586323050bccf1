// The pacing rule's arithmetic.
#include "ads/AdvertPacing.h"

namespace game {

namespace {
// Frame times are sums of 1/60 s steps: a moment that is due must not miss by a rounding error.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

void AdvertPacing::start(double now) {
    start_ = now;
    last_.reset();
}

bool AdvertPacing::allows(const Rule& rule, double now) const {
    if (now - start_ < rule.firstAfter - kTimeEpsilon) return false;
    return !last_ || now - *last_ >= rule.minimumGap - kTimeEpsilon;
}

} // namespace game
