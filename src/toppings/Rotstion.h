// Rotstion: swings its object back and forth about z for as long as the object lives, like a
// pendulum. The swing is started once on activation and then held by the tween facility; the
// component keeps no state of its own.
#pragma once

#include "platform/core/Object.h"

namespace game {

class Rotstion : public platform::Component {
  public:
    float rotationvalue = 0; // degrees: swings between start - value and the world z angle value
    float time = 0.5f;       // seconds of one swing in one direction

    void onActivate() override;
};

} // namespace game
