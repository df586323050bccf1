// Bounce: a picture that swells and settles without end, to draw the eye (the forward arrow while
// it waits). It sits on a child picture of its own, so the object that a task grows keeps its scale;
// while that parent is hidden the bounce is hidden with it.
#pragma once

#include "platform/core/Object.h"

namespace game {

class Bounce : public platform::Component {
  public:
    float amount = 0.12f; // scale added at the top of the bounce
    float time = 0.45f;   // seconds up (and as many down)

    void onActivate() override;
};

} // namespace game
