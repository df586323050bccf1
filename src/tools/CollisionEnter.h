// CollisionEnter: pour detection on one mould of the mould scene. Every copy watches all four
// moulds through the pointer ray, fills their batter, and completes the task once; it also counts
// trigger entries over its mould in the game state. Enabling it is the mould controller's.
#pragma once

#include "platform/physics/Physics.h"

namespace game {

class CollisionEnter : public platform::Component {
  public:
    void onActivate() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onTriggerEnter(platform::Collider& other) override;

    // Called when a mould's second batter tween completes: starts that batter's animation.
    void A1();
    void A2();
    void A3();
    void A4();

  private:
    void pour(int mould);
    void startAnimation(const char* batter);

    bool A = false, B = false, C = false, D = false; // mould 1..4 poured; never cleared
    bool check = false;                              // the completion is still to be done
};

} // namespace game
