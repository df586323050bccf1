// The frosting bag's follow and its cupcake-area test.
#include "tools/FollowMouseA.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "tools/FollowMouse.h"
#include "tools/RaycastCheck50.h"

namespace game {

bool FollowMouseA::overCupcake(float x, float y) {
    // The lower-left bounds were tuned as double constants; the upper ones are exact in float.
    return double(x) > -2.1 && double(y) > -1.854 && x < 2.0f && y < 0.5f;
}

void FollowMouseA::onFrame() {
    platform::Transform& t = object().transform();
    if (followHeldPointer(*this, mousePosition, moveSpeed)) {
        platform::Vec3 p = t.position();
        if (overCupcake(p.x, p.y)) {
            platform::Engine& e = engine();
            e.find("CupCake1")->get<RaycastCheck50>().setEnabled(true);
            e.find("CupCake1")->get<platform::Collider>().setEnabled(true);
        }
    }
    platform::Vec3 p = t.position();
    t.setPosition({p.x, p.y, kDepth});
}

} // namespace game
