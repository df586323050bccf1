// Reaction: the answer to a tap on scenery or a character that no task takes. Its object is a hit
// area of its own, put on the reaction layer (so no task's ray cast or trigger ever sees it); a
// press plays the object's sound, if it has one, and moves a picture that no task moves: a squash
// and stretch, a wiggle or a hop ("none": sound alone, for things a task moves). A sparkle, when set,
// bursts at the tapped point. A tap during the motion only sounds and sparkles.
#pragma once

#include "platform/core/Object.h"
#include "platform/motion/Tween.h"

#include <string>

namespace game {

class Reaction : public platform::Component {
  public:
    std::string style = "squash"; // "squash", "wiggle", "hop" or "none"
    platform::ObjectRef target;   // the picture that moves; empty: the reaction's own object
    float amount = 0;             // scale change, degrees or world units; 0: the style's own
    float time = 0.4f;            // seconds of the whole motion
    platform::ObjectRef sparkle;  // a particle effect moved to the tapped point and played; optional

    void onActivate() override;
    void onPointerDown() override;

    // Taps answered since activation, for tests.
    int taps() const { return taps_; }

  private:
    platform::Object& moved() const;
    float amountOr(float fallback) const { return amount != 0 ? amount : fallback; }

    platform::tween::Id motion_ = 0;
    int taps_ = 0;
};

} // namespace game
