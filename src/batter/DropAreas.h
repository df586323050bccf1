// The three target areas that take a dragged object: the bowl, the second egg's band and the oven.
// Strict bounds; each bound is compared at its own precision (widened to double or kept single), so
// a position right on a decimal bound falls on the side the float or double value puts it.
#pragma once

#include "platform/core/Math.h"

namespace game {

// -2.98 < x < 2.98 and -3.42 < y < 0.42, all four in double precision.
bool inBowlRegion(platform::Vec3 p);
// -3 < x < 3 in single precision, -0.26 < y < 0.47 in double precision.
bool inSecondEggRegion(platform::Vec3 p);
// -2.66 < x < 2.19 in double precision, -0.5 < y < 0.82 in single precision.
bool inOvenRegion(platform::Vec3 p);

} // namespace game
