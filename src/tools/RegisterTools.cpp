// Registration of the pointer tools for scene files: the followers, the mould triggers, the
// frosting coverage markers and the frame-by-number sprite, with their fields and operations.
#include "tools/RegisterTools.h"

#include "platform/core/Registry.h"
#include "tools/CollisionEnter.h"
#include "tools/FollowMouse.h"
#include "tools/FollowMouseA.h"
#include "tools/FrameByNumber.h"
#include "tools/RayCastCount50.h"
#include "tools/RaycastCheck50.h"

namespace game {

void registerToolsComponents(platform::Registry& r) {
    r.add<FollowMouse>("FollowMouse").field("moveSpeed", &FollowMouse::moveSpeed);
    r.add<FollowMouseA>("FollowMouseA").field("moveSpeed", &FollowMouseA::moveSpeed);
    r.add<CollisionEnter>("CollisionEnter")
        .op("A1", &CollisionEnter::A1)
        .op("A2", &CollisionEnter::A2)
        .op("A3", &CollisionEnter::A3)
        .op("A4", &CollisionEnter::A4);
    r.add<RaycastCheck50>("RaycastCheck50");
    r.add<RayCastCount50>("RayCastCount50");
    r.add<FrameByNumber>("FrameByNumber")
        .field("prefix", &FrameByNumber::prefix)
        .op("show", &FrameByNumber::show);
}

} // namespace game
