// The per-frame follow of the bag: smoothing per frame, not per second, as the game was tuned.
#include "tools/FollowMouse.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace game {

namespace {

// a + (b - a) * k, kept between a and b so rounding never carries the bag past the pointer.
float approach(float a, float b, float k) {
    if (k >= 1) return b;
    float v = a + (b - a) * k;
    return a <= b ? std::clamp(v, a, b) : std::clamp(v, b, a);
}

} // namespace

bool followHeldPointer(platform::Component& self, platform::Vec3& mousePosition, float moveSpeed) {
    platform::Engine& engine = self.engine();
    const platform::Input& in = engine.input();
    if (!in.held) return false;
    mousePosition = {in.x, in.y, 0};
    mousePosition = engine.camera().screenToWorld(mousePosition);
    platform::Transform& t = self.object().transform();
    platform::Vec3 p = t.position();
    float k = std::clamp(moveSpeed, 0.0f, 1.0f);
    t.setPosition({approach(p.x, mousePosition.x, k), approach(p.y, mousePosition.y, k), p.z});
    return true;
}

void FollowMouse::onFrame() {
    followHeldPointer(*this, mousePosition, moveSpeed);
    platform::Transform& t = object().transform();
    platform::Vec3 p = t.position();
    t.setPosition({p.x, p.y, kDepth});
}

} // namespace game
