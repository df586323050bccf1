// RaycastCheck50: the cream trail of the frosting scene. While enabled and the pointer is held over
// any collider, it stamps a copy of "DPM" under the pointer each frame, under one parent object it
// makes on activation. FollowMouseA enables it; RayCastCount50 stops it.
#pragma once

#include "platform/core/Object.h"

namespace game {

class RaycastCheck50 : public platform::Component {
  public:
    void onActivate() override;
    void onFrame() override;

  private:
    platform::Vec3 offset{};           // world point of the latest stamp
    platform::ObjectRef RayCastObject; // parent of all stamps
};

} // namespace game
