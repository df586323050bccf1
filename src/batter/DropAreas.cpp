// Area tests of the drop rules. The widening to double is spelt out where a bound is compared in
// double precision; the other bounds are float literals.
#include "batter/DropAreas.h"

namespace game {

bool inBowlRegion(platform::Vec3 p) {
    const double x = p.x, y = p.y;
    return x > -2.98 && x < 2.98 && y > -3.42 && y < 0.42;
}

bool inSecondEggRegion(platform::Vec3 p) {
    const double y = p.y;
    return p.x > -3.0f && p.x < 3.0f && y > -0.26 && y < 0.47;
}

bool inOvenRegion(platform::Vec3 p) {
    const double x = p.x;
    return x > -2.66 && x < 2.19 && p.y > -0.5f && p.y < 0.82f;
}

} // namespace game
