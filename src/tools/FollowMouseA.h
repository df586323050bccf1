// FollowMouseA: the piping bag of the frosting scene follows the held pointer at depth -6 and, once
// it is over the cupcake, switches on the cover stamping of "CupCake1". It never switches it off.
#pragma once

#include "platform/core/Object.h"

namespace game {

class FollowMouseA : public platform::Component {
  public:
    float moveSpeed = 0.1f; // fraction of the remaining distance covered per frame

    void onFrame() override;

    static constexpr float kDepth = -6;
    // The cupcake area the bag must be strictly inside for stamping to start.
    static bool overCupcake(float x, float y);

  private:
    platform::Vec3 mousePosition{};
};

} // namespace game
