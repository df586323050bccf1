// RayCastCount50: measures how much of the cupcake the cream covers. Each "bee" cell under the
// held pointer is removed and counted in the game state's CountRay; the 31st cell completes the
// frosting (trail and cupcake overlay gone, bag away, forward and replay buttons in).
#pragma once

#include "platform/core/Object.h"

namespace game {

class RayCastCount50 : public platform::Component {
  public:
    void onActivate() override;
    void onPhysicsStep() override;

    // The count at which a cell completes the frosting (the 31st cell finds 30).
    static constexpr int kCompleteAt = 30;

  private:
    void complete();
};

} // namespace game
