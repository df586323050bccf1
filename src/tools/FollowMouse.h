// FollowMouse: the piping bag of the mould scene glides after the held pointer, keeping depth -4.
// Also the one follow step its twin FollowMouseA shares. Enabling and removal belong to the scene.
#pragma once

#include "platform/core/Object.h"

namespace game {

// One frame of following: while the pointer is held, mousePosition takes the pointer's world point
// and the object's x and y cover the fraction moveSpeed (clamped to 0..1) of the distance to it,
// never passing it. Returns true when the pointer was held. Depth is left to the caller.
bool followHeldPointer(platform::Component& self, platform::Vec3& mousePosition, float moveSpeed);

class FollowMouse : public platform::Component {
  public:
    float moveSpeed = 0.1f; // fraction of the remaining distance covered per frame

    void onFrame() override;

    static constexpr float kDepth = -4;

  private:
    platform::Vec3 mousePosition{};
};

} // namespace game
