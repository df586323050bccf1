// EatRect: the bite maker. AddMask puts a copy of "DepthMask" under "Container" at a point inside the
// eating box and brings "EatAgain" in a few seconds later. Activation does nothing of its own.
#pragma once

#include "platform/core/Object.h"

namespace game {

class EatRect : public platform::Component {
  public:
    float xay = 0, yay = 0; // the point of the latest AddMask, kept even when it makes no bite

    // One bite at (x, y), world units, when -4.5 < x < 4.5 and -2.8 < y < 2.5.
    void AddMask(float x, float y);
    static bool insideEatingBox(float x, float y);
};

} // namespace game
